/*
 * Searches the entity tree depth-first, visiting a parent before its children and the roots in
 * list order. The name and tag searches pass a callback to the active-only walk, which stops as
 * soon as the callback returns true. Absolute paths bypass that walk and descend by name.
 */
#include "platform/core/EntityLookup.h"

namespace ib {

namespace {
bool VisitTree(Entity& e, bool activeOnly, const std::function<bool(Entity&)>& visit) {
    // Skipping an entity skips its whole subtree, as nothing below an inactive ancestor is active
    // in the hierarchy.
    if (!e.alive() || (activeOnly && !e.activeInHierarchy())) return false;
    if (visit(e)) return true;
    for (size_t i = 0; i < e.childCount(); ++i)
        if (VisitTree(e.child(i), activeOnly, visit)) return true;
    return false;
}
}  // namespace

void EntityLookup::VisitActive(const std::function<bool(Entity&)>& visit) const {
    // Indexed, with the size reread each turn, so a visitor that adds roots leaves no dangling
    // iterator.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (VisitTree(*roots_[i], true, visit)) return;
}

void EntityLookup::VisitAll(const std::function<bool(Entity&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (VisitTree(*roots_[i], false, visit)) return;
}

Ref<Entity> EntityLookup::Find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        // "/A/B/C" gives the root name "A" and passes "B/C" to FindChild; if that fails, the next
        // root named "A" is tried.
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (const auto& r : roots_) {
            if (!r->alive() || r->name() != first) continue;
            if (slash == std::string_view::npos) return Ref<Entity>(r.get());
            if (Ref<Entity> found = r->FindChild(rest.substr(slash + 1))) return found;
        }
        return {};
    }
    // Without a leading slash the whole text is compared with the name, so "A/B" is not split
    // here.
    return FirstActive([nameOrPath](const Entity& e) { return e.name() == nameOrPath; });
}

Ref<Entity> EntityLookup::FindWithTag(std::string_view tag) const {
    return FirstActive([tag](const Entity& e) { return e.tag() == tag; });
}

Ref<Entity> EntityLookup::FirstActive(const std::function<bool(const Entity&)>& match) const {
    Entity* found = nullptr;
    VisitActive([&](Entity& e) {
        if (!match(e)) return false;
        found = &e;
        return true;
    });
    return Ref<Entity>(found);
}

std::vector<Ref<Entity>> EntityLookup::FindAllWithTag(std::string_view tag) const {
    std::vector<Ref<Entity>> out;
    VisitActive([&](Entity& e) {
        if (e.tag() == tag) out.emplace_back(&e);
        return false;
    });
    return out;
}

}  // namespace ib
