/*
 * Evaluates a Bezier curve over the waypoint list, carries the result through this object's
 * transform, and draws a wire sphere slightly above each waypoint.
 */
#include "util/DrawLine.h"

#include "platform/core/Entity.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Reflection.h"
#include "util/Bezier.h"

namespace ib {

void DrawLine::OnStart() {
    wayPoints = {};
}

Vec3 DrawLine::GetPoint(float t) const {
    // The curve point counts as local, so this object's own transform is applied on top of it.
    return transform().TransformPoint(Bezier::GetPoint(wayPoints, t));
}

void DrawLine::OnDrawGizmos(Gizmos& gizmos) {
    for (const Ref<Entity>& point : wayPoints)
        gizmos.DrawWireSphere(point->transform().position() + Vec3(0, 0.2f, 0), 1);
}

namespace {
const bool reflected = [] {
    Reflect<DrawLine>().Field("wayPoints", &DrawLine::wayPoints);
    return true;
}();
}  // namespace

}  // namespace ib
