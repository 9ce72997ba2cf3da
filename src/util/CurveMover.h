#pragma once
// Carries its object back and forth along the quadratic curve over its waypoints (see Bezier): from
// the third-last waypoint to the last in `period` seconds of game time, then back, and again. The
// editor's drawing shows each waypoint and the curve between them. A moving ring of a course, a
// target drifting over a level.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class CurveMover : public Behaviour {
public:
    /// The curve's control points; the last three count (fewer: the object stays where it is).
    std::vector<Ref<Entity>> wayPoints;
    /// One way along the curve [seconds of game time, > 0].
    float period = 4;
    /// Where on the way out the object starts [0, 1].
    float phase = 0;

    /// The curve parameter now [0, 1]: 0 at the third-last waypoint, 1 at the last.
    float parameter() const;

    void OnStart() override;
    void OnFrame() override;
    void OnDrawGizmos(Gizmos& gizmos) override;

private:
    void Place();
    float elapsed_ = 0;  // [seconds] since start, wrapped to one round trip
};

}  // namespace ib
