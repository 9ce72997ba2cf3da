/*
 * Turns calls on an agent into requests to the world's NavMesh service, and answers path queries
 * from the crowd's state and a few values kept in the agent. OnStart looks the service up and
 * enters the crowd; until then nav_ is null, so a destination set early is only remembered and is
 * requested once the agent is placed. Velocity and remaining distance are written by NavMesh after
 * each crowd step, not computed here.
 */
#include "platform/nav/NavAgent.h"

#include <limits>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"

namespace ib {
namespace {
const bool reflected = [] {
    ReflectEnum<NavAgent::Avoidance>({{"None", NavAgent::Avoidance::None},
                                      {"Low", NavAgent::Avoidance::Low},
                                      {"Medium", NavAgent::Avoidance::Medium}});
    Reflect<NavAgent>()
        .Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("autoBraking", &NavAgent::autoBraking)
        .Field("isStopped", &NavAgent::isStopped)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("baseOffset", &NavAgent::baseOffset)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("avoidance", &NavAgent::avoidance)
        .Call("ResetPath", &NavAgent::ResetPath);
    return true;
}();
}  // namespace

void NavAgent::OnStart() {
    nav_ = &NavMesh::Of(world());
    nav_->Enter(*this);
}

void NavAgent::OnEnable() {
    // The first enable waits for OnStart, so that the level's geometry exists before the bake.
    if (nav_) nav_->Enter(*this);
}

void NavAgent::OnDisable() {
    if (nav_) nav_->Leave(*this);
}

// If OnDisable has already taken the agent out, this second Leave finds slot_ at -1 and removes
// nothing.
void NavAgent::OnDestroy() {
    if (nav_) nav_->Leave(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
    // A slot is only ever given by the service, so slot_ >= 0 also means that nav_ is set. A
    // failed path does not count as the same request, so repeating the point tries again.
    if (hasDestination_ && target == destination_ && slot_ >= 0 &&
        nav_->PathState(*this) != NavMesh::PathStatus::Failed)
        return true;
    // NavMesh reads the target from destination_, so it must be stored before the request. On
    // refusal the old pair comes back, matching the path the crowd still follows.
    const bool had = hasDestination_;
    const Vec3 before = destination_;
    hasDestination_ = true;
    destination_ = target;
    if (nav_ && !nav_->RequestDestination(*this)) {
        hasDestination_ = had;
        destination_ = before;
        return false;
    }
    return true;
}

Vec3 NavAgent::destination() const {
    return hasDestination_ ? destination_ : transform().position();
}

bool NavAgent::pathPending() const {
    if (!hasDestination_) return false;
    return !nav_ || nav_->PathState(*this) == NavMesh::PathStatus::Pending;
}

bool NavAgent::hasPath() const {
    return nav_ && nav_->PathState(*this) == NavMesh::PathStatus::Valid;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    if (!hasPath()) return std::numeric_limits<float>::infinity();
    return remaining_;
}

bool NavAgent::Warp(const Vec3& position) {
    return nav_ && nav_->Warp(*this, position);
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    if (nav_) nav_->ClearDestination(*this);
}

}  // namespace ib
