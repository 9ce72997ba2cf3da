/*
 * Stores its own entity and its parent once at start, then turns the entity toward that parent's
 * position in each late frame.
 */
#include "vehicles/ObjectDelayFollow.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"

namespace ib {

void ObjectDelayFollow::OnStart() {
    tr = &entity();
    target = entity().parent();
}

void ObjectDelayFollow::OnLateFrame() {
    Entity* followed = target.Get();
    if (!followed) return;
    tr->transform().LookAt(followed->transform().position());
}

namespace {
const bool reflected = [] {
    Reflect<ObjectDelayFollow>();
    return true;
}();
}  // namespace

}  // namespace ib
