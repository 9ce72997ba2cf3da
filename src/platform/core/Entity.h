#pragma once
// A scene object: name, tag, layer, an own active flag, a parent and ordered children, a Transform,
// and its components. activeInHierarchy = own flag and every ancestor's.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Errors.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/TypeName.h"

namespace ib {

class World;

class Entity : public Object {
public:
    explicit Entity(std::string name = "Entity");
    ~Entity() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index [0, 31]; see Layers for names.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// Marked as static level geometry that the nav mesh is baked from.
    bool navigationStatic() const { return navigationStatic_; }
    void SetNavigationStatic(bool on) { navigationStatic_ = on; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs OnCreate (first time) and OnEnable on the subtree that becomes active;
    /// deactivating runs OnDisable there and stops the subtree's sequences.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Entity* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    /// The i-th child; throws std::out_of_range.
    Entity& child(size_t i) const { return *children_.at(i); }
    /// Children in order (pointers valid until the hierarchy changes).
    std::vector<Entity*> children() const;
    /// Moves under `parent` (null: to the scene root), keeping the world pose when asked to.
    void SetParent(Entity* parent, bool keepWorldPose = true);
    /// Adds a child to a tree being built outside a world (a parsed scene or prefab).
    Entity& AddChild(std::unique_ptr<Entity> child);
    /// A direct child by name, or a path of names ("Arm/Hand"); inactive ones too.
    Ref<Entity> FindChild(std::string_view nameOrPath) const;
    /// The first entity of this name below this one, depth first (a model's joint); inactive ones too.
    /// It walks the whole subtree: look once (at start), not every frame.
    Ref<Entity> FindDescendant(std::string_view name) const;
    /// "/Root/Child/Grandchild".
    std::string Path() const;
    /// The world it lives in; null while it is being built offline (a scene being parsed).
    World* world() const { return world_; }
    /// Whether `other` is this entity or one of its ancestors.
    bool IsChildOf(const Entity& ancestor) const;

    /// Adds a component; when the entity is in a world and active, its OnCreate and OnEnable run now.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), TypeInfoOf<T>());
        return ref;
    }
    /// Adds a component created from its registered type.
    Component& AddComponent(const TypeInfo& type);

    /// The first component of type T on this entity, or empty.
    template <class T>
    Ref<T> GetComponent() const {
        return Ref<T>(FindLocal<T>());
    }
    /// Like GetComponent, but throws MissingComponent.
    template <class T>
    T& RequireComponent() const {
        if (T* t = FindLocal<T>()) return *t;
        throw MissingComponent(Path() + " has no " + TypeNameFor<T>());
    }
    /// On this entity or its nearest ancestor that has one.
    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (T* t = e->FindLocal<T>()) return Ref<T>(t);
        return {};
    }
    /// On this entity, else the first on its descendants depth-first; inactive descendants are
    /// skipped unless asked for.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (T* t = FindLocal<T>()) return Ref<T>(t);
        return Ref<T>(FindInDescendants<T>(includeInactive));
    }
    /// Every component of type T on this entity.
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
        return out;
    }
    /// Every component of type T on this entity and its descendants, depth-first.
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        CollectInChildren<T>(out, includeInactive, true);
        return out;
    }
    /// The first component whose registered type is `typeName` (or derives from it).
    Component* FindComponentByTypeName(std::string_view typeName) const;
    /// The live components, in order.
    std::vector<Component*> components() const;
    /// The same into `out` (cleared first), which keeps its capacity: no allocation once it is big enough.
    void CopyComponents(std::vector<Component*>& out) const;
    /// Number of component slots, for walking them without a copy (see componentAt).
    size_t componentCount() const { return components_.size(); }
    /// The component in slot `i`, or null when it was destroyed; throws std::out_of_range.
    Component* componentAt(size_t i) const {
        Component* c = components_.at(i).get();
        return c->alive() || !world_ ? c : nullptr;
    }

private:
    friend class World;
    friend class Transform;
    template <class T>
    static std::string TypeNameFor();
    template <class T>
    T* FindLocal() const {
        for (const auto& c : components_)
            if (c->alive() || !world_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* FindInDescendants(bool includeInactive) const {
        for (const auto& ch : children_) {
            if (!ch->Usable() || (!includeInactive && !ch->activeInHierarchy_)) continue;
            if (T* t = ch->FindLocal<T>()) return t;
            if (T* t = ch->FindInDescendants<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive, bool self) const {
        if (!self && (!Usable() || (!includeInactive && !activeInHierarchy_))) return;
        for (const auto& c : components_)
            if (c->alive())
                if (T* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
        for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive, false);
    }
    /// Alive, or still being built offline.
    bool Usable() const { return alive() || !world_; }
    void Attach(std::unique_ptr<Component> c, const TypeInfo& type);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool navigationStatic_ = false;
    Entity* parent_ = nullptr;
    World* world_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Entity>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
std::string Entity::TypeNameFor() {
    return PlainTypeName(typeid(T));
}

template <class T>
Ref<T> Component::GetComponent() const {
    return entity().GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return entity().GetComponentInParent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return entity().GetComponentInChildren<T>(includeInactive);
}

}  // namespace ib
