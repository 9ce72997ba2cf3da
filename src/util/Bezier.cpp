/*
 * Evaluates a quadratic curve by interpolating between two interpolated points.
 */
#include "util/Bezier.h"

#include "platform/core/Entity.h"

namespace ib {

Vec3 Bezier::GetPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, float t) {
    // With coordinates 0, 1, 0 and t 0.5, both inner results are 0.5, so the curve passes below
    // p1.
    return Math::Lerp(Math::Lerp(p0, p1, t), Math::Lerp(p1, p2, t), t);
}

Vec3 Bezier::GetPoint(const std::vector<Ref<Entity>>& wayPoints, float t) {
    const size_t n = wayPoints.size();
    if (n < 3) return Vec3(0, 0, 0);
    return GetPoint(wayPoints.at(n - 3)->transform().position(), wayPoints.at(n - 2)->transform().position(),
                    wayPoints.at(n - 1)->transform().position(), t);
}

}  // namespace ib
