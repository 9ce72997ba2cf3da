/*
 * Maps layer names to bit positions 0 to 31 and builds 32-bit masks from them. One process-wide
 * table, filled with default names on first use, backs the lookups until SetNames overwrites it.
 * No lock guards it, so renaming must not overlap lookups.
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
}  // namespace

void SetNames(const std::vector<std::string>& layers) {
    auto& n = Names();
    // A short list clears the remaining slots; entries past the 32nd are ignored.
    for (size_t i = 0; i < n.size(); ++i) n[i] = i < layers.size() ? layers[i] : std::string();
}

int NameToLayer(std::string_view name) {
    auto& n = Names();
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
        // Unknown names add no bit. With the built-in names, "Default" and "UI" give 1 | 32 = 33.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

uint32_t DefaultRaycastMask() {
    int ignore = NameToLayer("Ignore Raycast");
    // With layer 2 ignored this is ~4 = 0xFFFFFFFB.
    return ignore >= 0 ? ~(1u << ignore) : ~0u;
}

}  // namespace ib::Layers
