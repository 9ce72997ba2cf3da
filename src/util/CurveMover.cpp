/*
 * Moves an object along a curve by turning elapsed time into a curve parameter. OnStart sets the
 * time from phase, OnFrame advances it, and Place positions the object.
 */
#include "util/CurveMover.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "util/Bezier.h"

namespace ib {

namespace {
constexpr int kGizmoSegments = 16;
}  // namespace

float CurveMover::parameter() const {
    // The negated test also catches a NaN period; the object then rests at phase.
    if (!(period > 0)) return Math::Clamp01(phase);
    // With period 4 and 6 seconds elapsed, trip is 1.5 and the parameter 0.5, halfway back.
    const float trip = elapsed_ / period;  // [0, 2): out, then back
    return trip <= 1 ? trip : 2 - trip;
}

void CurveMover::OnStart() {
    elapsed_ = Math::Clamp01(phase) * (period > 0 ? period : 0);
    Place();
}

void CurveMover::OnFrame() {
    if (!(period > 0)) return;
    // Wrapping at a full round trip keeps the motion continuous: at period 4, 7.9 plus 0.2 becomes
    // 0.1.
    elapsed_ = std::fmod(elapsed_ + Time::Delta(), 2 * period);
    Place();
}

void CurveMover::Place() {
    if (wayPoints.size() < 3) return;
    transform().SetPosition(Bezier::GetPoint(wayPoints, parameter()));
}

void CurveMover::OnDrawGizmos(Gizmos& gizmos) {
    for (const Ref<Entity>& point : wayPoints)
        if (const Entity* p = point.Get()) gizmos.DrawWireSphere(p->transform().position(), 0.5f);
    if (wayPoints.size() < 3) return;
    Vec3 from = Bezier::GetPoint(wayPoints, 0);
    // Starts at 1 because from already holds the curve's start; the last step gives exactly 1.
    for (int i = 1; i <= kGizmoSegments; ++i) {
        const Vec3 to = Bezier::GetPoint(wayPoints, static_cast<float>(i) / kGizmoSegments);
        gizmos.DrawLine(from, to);
        from = to;
    }
}

namespace {
const bool reflected = [] {
    Reflect<CurveMover>()
        .Field("wayPoints", &CurveMover::wayPoints)
        .Field("period", &CurveMover::period)
        .Field("phase", &CurveMover::phase);
    return true;
}();
}  // namespace

}  // namespace ib
