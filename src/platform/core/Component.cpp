/*
 * Resolves a component's transform, world and type name through its owning entity and its
 * registered type.
 */
#include "platform/core/Component.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"

namespace ib {

Component::~Component() = default;

Transform& Component::transform() const {
    return entity_->transform();
}

World& Component::world() const {
    if (!entity_ || !entity_->world()) throw MissingReference("component is not in a world");
    return *entity_->world();
}

const std::string& Component::TypeName() const {
    // Static because a reference is returned, which must stay valid after the call.
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

}  // namespace ib
