#pragma once
// A curve over waypoint objects, drawn in the editor as a mark at each waypoint. The scene's list is
// dropped when the object starts, so a running game draws no marks and GetPoint gives the object's
// own position.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class DrawLine : public Behaviour {
public:
    std::vector<Ref<Entity>> wayPoints;

    /// The curve point at `t` (see Bezier), taken in this object's local space and returned in
    /// world space.
    Vec3 GetPoint(float t) const;

    void OnStart() override;
    void OnDrawGizmos(Gizmos& gizmos) override;
};

}  // namespace ib
