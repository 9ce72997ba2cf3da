/*
 * Ties a wheel to its world's physics while it is enabled, and turns the suspension and spin state
 * kept on it into a pose for a wheel model.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<WheelCollider>()
        .Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle)
        .Field("sidewaysGrip", &WheelCollider::sidewaysGrip);
    return true;
}();
}  // namespace

WheelCollider::~WheelCollider() {
    if (physics_) physics_->RemoveWheel(*this);
}

void WheelCollider::OnEnable() {
    PhysicsWorld::Of(world()).AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (physics_) physics_->RemoveWheel(*this);
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const float travel = suspensionDistance > 0 ? suspensionDistance : 0;
    // With suspensionDistance 0.3 and compression 0.1 the wheel hangs 0.2 m below the entity's
    // origin; fully compressed it sits at the origin.
    position = t.position() - t.up() * (travel - compression_);
    // The rightmost turn applies first: spin about the axle, then steering. Swapped, a steered
    // wheel would tumble about the entity's right axis.
    rotation = t.rotation() * Math::AngleAxis(steerAngle, Axis::Up) *
               Math::AngleAxis(spin_ * Math::Rad2Deg, Axis::Right);
}

}  // namespace ib
