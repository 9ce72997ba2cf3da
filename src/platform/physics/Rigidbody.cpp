/*
 * Gives game code a rigid body that works whether or not it is registered. While physics_ is set,
 * velocity, sleep and teleport calls go to the physics service; otherwise velocities live in the
 * component's fields. Forces and torques add up in force_ and torque_, while impulses change the
 * velocity at once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ib {
namespace {
// The lambda runs during static initialisation; the bool exists only to give it something to
// initialise.
const bool reflected = [] {
    ReflectEnum<ForceMode>({{"Force", ForceMode::Force},
                            {"Acceleration", ForceMode::Acceleration},
                            {"Impulse", ForceMode::Impulse},
                            {"VelocityChange", ForceMode::VelocityChange}});
    Reflect<Rigidbody>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Call("WakeUp", &Rigidbody::WakeUp);
    return true;
}();
}  // namespace

Rigidbody::~Rigidbody() {
    // RemoveBody clears physics_, so after OnDisable this does nothing. A body still registered
    // must leave here, before its pointer dangles.
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(world()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return physics_ ? physics_->BodyVelocity(*this, false) : velocity_;
}
void Rigidbody::SetVelocity(const Vec3& v) {
    if (physics_)
        physics_->SetBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}
Vec3 Rigidbody::angularVelocity() const {
    return physics_ ? physics_->BodyVelocity(*this, true) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (physics_)
        physics_->SetBodyVelocity(*this, w, true);
    else
        angularVelocity_ = w;
}

// With mass 2 and f = (10, 0, 0), Force adds 10 to force_ and Acceleration adds 20, while Impulse
// adds 5 to the velocity and VelocityChange adds 10. Kinematic bodies ignore every mode.
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the Impulse division finite when mass is zero or negative.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            force_ += f * m;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + f / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + f);
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque) {
    if (!isKinematic) torque_ += torque;
}

void Rigidbody::MovePosition(const Vec3& p) {
    // The transform must be written first, because TeleportBody reads the new pose from it. The
    // body jumps there; nothing in between is swept.
    transform().SetPosition(p);
    if (physics_) physics_->TeleportBody(*this);
}

void Rigidbody::MoveRotation(const Quat& q) {
    transform().SetRotation(q);
    if (physics_) physics_->TeleportBody(*this);
}

Vec3 Rigidbody::position() const {
    // Read from the entity's transform, so it also works without a simulation body.
    return transform().position();
}
Quat Rigidbody::rotation() const {
    return transform().rotation();
}
bool Rigidbody::IsSleeping() const {
    // False as well while unregistered or still pending.
    return physics_ && physics_->BodySleeping(*this);
}
void Rigidbody::WakeUp() {
    if (physics_) physics_->WakeBody(*this);
}

}  // namespace ib
