#pragma once
// A piece of an entity: data the scene sets, and (for behaviours) code the engine calls.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ib {

class Entity;
class Transform;
class World;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The owning entity (always set once the component is attached).
    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    /// The world the entity lives in; throws MissingReference before the entity joins one.
    World& world() const;
    /// The registered (or plain C++) name of the component's type ("Health").
    const std::string& TypeName() const;
    const TypeInfo& type() const { return *type_; }

    /// Shortcuts to the entity's lookups.
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;

private:
    friend class Entity;
    friend class World;
    Entity* entity_ = nullptr;
    const TypeInfo* type_ = nullptr;
};

}  // namespace ib
