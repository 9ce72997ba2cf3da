#pragma once
// What OnCollisionEnter receives: the other collider of a new solid contact, seen from the side
// whose behaviour is called. Valid only during the call; keep the Refs, not the object.

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Collider;
class Rigidbody;
class Entity;

struct Collision {
    /// The other collider, its rigid body (empty for a static collider) and its entity.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Entity> entity;
    /// A contact point [world], and the contact normal pointing from the other side toward this one.
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    /// This side's velocity relative to the other's, just before the step [m/s].
    Vec3 relativeVelocity{0, 0, 0};

    /// The other collider; throws MissingReference when it is gone.
    Collider& other() const { return *collider; }
};

}  // namespace ib
