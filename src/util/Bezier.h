#pragma once
// The quadratic curve through three control points, also taken on the last three of a list of
// waypoint objects. The parameter is clamped to [0, 1], so the curve never runs past its ends.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;

class Bezier {
public:
    Bezier() = delete;

    /// The curve point at `t` over the world positions of the last three waypoints; earlier ones
    /// have no influence. (0, 0, 0) with fewer than three.
    static Vec3 GetPoint(const std::vector<Ref<Entity>>& wayPoints, float t);
    /// The curve point at `t` [clamped to 0..1]: p0 at 0, p2 at 1.
    static Vec3 GetPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, float t);
};

}  // namespace ib
