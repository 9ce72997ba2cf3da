#pragma once
// The result of a ray cast (Physics::Raycast).

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Collider;
class Rigidbody;

struct RaycastHit {
    /// The collider hit, and the rigid body it moves with (empty for a static collider).
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    /// Where the ray met the surface [world], the surface normal there (unit) and the distance
    /// from the ray's origin [metres].
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

}  // namespace ib
