#pragma once
// Finding entities and components in a world's entity tree: by path, name or tag, by component
// type, and walks in hierarchy order. Each call walks the tree, so keep them out of per-frame paths
// (look up once, keep a Ref).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

namespace ib {

class EntityLookup {
public:
    explicit EntityLookup(const std::vector<std::unique_ptr<Entity>>& roots) : roots_(roots) {}
    EntityLookup(const EntityLookup&) = delete;
    EntityLookup& operator=(const EntityLookup&) = delete;

    /// By path ("/A/B", inactive ones too) or by name (the first active entity in hierarchy order).
    Ref<Entity> Find(std::string_view nameOrPath) const;
    /// The first active entity with `tag`, in hierarchy order.
    Ref<Entity> FindWithTag(std::string_view tag) const;
    /// Every active entity with `tag`.
    std::vector<Ref<Entity>> FindAllWithTag(std::string_view tag) const;
    /// The first component of type T on an active entity, in hierarchy order.
    template <class T>
    Ref<T> FindFirst() const {
        T* found = nullptr;
        VisitActive([&](Entity& e) {
            for (size_t i = 0; i < e.componentCount() && !found; ++i)
                found = dynamic_cast<T*>(e.componentAt(i));
            return found != nullptr;
        });
        return Ref<T>(found);
    }
    /// Every component of type T on active entities, in hierarchy order.
    template <class T>
    std::vector<Ref<T>> FindAll() const {
        std::vector<Ref<T>> out;
        VisitActive([&](Entity& e) {
            for (size_t i = 0; i < e.componentCount(); ++i)
                if (T* t = dynamic_cast<T*>(e.componentAt(i))) out.emplace_back(t);
            return false;
        });
        return out;
    }

    /// Calls `visit` on every active entity in hierarchy order until it returns true.
    void VisitActive(const std::function<bool(Entity&)>& visit) const;
    /// Calls `visit` on every live entity (active or not) in hierarchy order until it returns true.
    void VisitAll(const std::function<bool(Entity&)>& visit) const;

private:
    Ref<Entity> FirstActive(const std::function<bool(const Entity&)>& match) const;
    const std::vector<std::unique_ptr<Entity>>& roots_;
};

}  // namespace ib
