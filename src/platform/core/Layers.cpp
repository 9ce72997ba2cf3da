/*
 * Keeps two process-wide tables of 32 entries, layer names and collision rows, and answers queries
 * on them. Both are built on first use and changed in place, so later queries see the change.
 * Masks and rows share one layout, bit i for layer i, so one AND compares them.
 */
#include "platform/core/Layers.h"

#include <array>

namespace ib::Layers {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

// Row i: the layers layer i collides with. Symmetric.
std::array<uint32_t, 32>& Meets() {
    static std::array<uint32_t, 32> rows = [] {
        std::array<uint32_t, 32> r;
        r.fill(~0u);
        return r;
    }();
    return rows;
}

bool InRange(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

void SetNames(const std::vector<std::string>& layers) {
    auto& n = Names();
    // Slots past the end of a shorter list are cleared; entries after the 32nd are ignored.
    for (size_t i = 0; i < n.size(); ++i) n[i] = i < layers.size() ? layers[i] : std::string();
}

int NameToLayer(std::string_view name) {
    auto& n = Names();
    // The lowest index wins when names repeat, and an empty name gives -1.
    for (size_t i = 0; i < n.size(); ++i)
        if (!n[i].empty() && n[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerToName(int index) {
    if (index < 0 || index >= 32) return {};
    return Names()[static_cast<size_t>(index)];
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

uint32_t DefaultRaycastMask() {
    int ignore = NameToLayer("Ignore Raycast");
    // With the name in slot 2 this gives 0xFFFFFFFB.
    return ignore >= 0 ? ~(1u << ignore) : ~0u;
}

bool Collide(int a, int b) {
    if (!InRange(a) || !InRange(b)) return true;
    return (Meets()[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void IgnoreCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) return;
    auto& rows = Meets();
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    // Both rows change together, since Collide and MasksCollide read only the row of their first
    // argument's layer.
    if (ignore) {
        rows[static_cast<size_t>(a)] &= ~bitB;
        rows[static_cast<size_t>(b)] &= ~bitA;
    } else {
        rows[static_cast<size_t>(a)] |= bitB;
        rows[static_cast<size_t>(b)] |= bitA;
    }
}

void ResetCollisions() {
    Meets().fill(~0u);
}

bool MasksCollide(uint32_t a, uint32_t b) {
    const auto& rows = Meets();
    // Each pass clears the lowest set bit: a = 0b101 checks rows 0, then 2. The loop ends at zero,
    // for which __builtin_ctz is undefined.
    for (uint32_t rest = a; rest; rest &= rest - 1)
        if (rows[static_cast<size_t>(__builtin_ctz(rest))] & b) return true;
    return false;
}

}  // namespace ib::Layers
