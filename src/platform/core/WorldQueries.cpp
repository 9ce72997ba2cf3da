// Looking entities and components up in the world, and the state hash of a run.

#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"

namespace ib {

// Order matters: the walk feeds names, active flags and poses into one running hash, so the same
// entities under a different sibling order hash differently. Positions and rotations are local to
// the parent.
uint64_t World::StateHash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    auto mixFloat = [&](float v) {
        // Rounding to whole 1e-4 steps hides most tiny float differences: 1.23456 becomes 12346.
        // Two values on either side of a rounding boundary still hash differently.
        int64_t q = static_cast<int64_t>(std::llround(static_cast<double>(v) * 1e4));
        mix(&q, sizeof q);
    };
    VisitAll([&](Entity& e) {
        mix(e.name().data(), e.name().size());
        bool active = e.activeInHierarchy();
        mix(&active, sizeof active);
        Vec3 p = e.transform().localPosition();
        Quat q = e.transform().localRotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mixFloat(v);
        // False keeps the walk going; true would end it at the first entity.
        return false;
    });
    // Game time goes in as whole microseconds, so 0.0166667 s is mixed as 16667.
    int64_t t = static_cast<int64_t>(std::llround(clock_.time * 1e6));
    mix(&t, sizeof t);
    return h;
}

// --- Lookups ------------------------------------------------------------------------------------

namespace {
// Depth-first, parent before children. True means the visitor asked to stop, and it is passed up
// through every level; a skipped branch returns false so that its siblings are still visited. With
// `activeOnly`, an inactive entity hides its whole subtree.
bool VisitTree(Entity& e, bool activeOnly, const std::function<bool(Entity&)>& visit) {
    if (!e.alive() || (activeOnly && !e.activeInHierarchy())) return false;
    if (visit(e)) return true;
    for (size_t i = 0; i < e.childCount(); ++i)
        if (VisitTree(e.child(i), activeOnly, visit)) return true;
    return false;
}
}  // namespace

void World::VisitActive(const std::function<bool(Entity&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (VisitTree(*roots_[i], true, visit)) return;
}

void World::VisitAll(const std::function<bool(Entity&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (VisitTree(*roots_[i], false, visit)) return;
}

// A leading '/' walks from the roots without testing whether they are active; a plain name matches
// active entities only and takes the first in depth-first order.
Ref<Entity> World::Find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        size_t slash = rest.find('/');
        // For "/A/B/C", `first` is "A" and FindChild gets "B/C". For "/A" there is no second
        // slash, so substr takes the whole rest.
        std::string_view first = rest.substr(0, slash);
        for (const auto& r : roots_) {
            if (!r->alive() || r->name() != first) continue;
            if (slash == std::string_view::npos) return Ref<Entity>(r.get());
            // Roots may share a name, so a miss below one goes on to the next.
            if (Ref<Entity> found = r->FindChild(rest.substr(slash + 1))) return found;
        }
        return {};
    }
    Entity* found = nullptr;
    VisitActive([&](Entity& e) {
        if (e.name() != nameOrPath) return false;
        found = &e;
        return true;
    });
    return Ref<Entity>(found);
}

Ref<Entity> World::FindWithTag(std::string_view tag) const {
    Entity* found = nullptr;
    VisitActive([&](Entity& e) {
        if (e.tag() != tag) return false;
        found = &e;
        return true;
    });
    return Ref<Entity>(found);
}

std::vector<Ref<Entity>> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Ref<Entity>> out;
    VisitActive([&](Entity& e) {
        if (e.tag() == tag) out.emplace_back(&e);
        return false;
    });
    return out;
}

}  // namespace ib
