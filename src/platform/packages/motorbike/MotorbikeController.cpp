/*
 * Turns throttle and steer into wheel torques and steering, keeps the body from rolling over, and
 * poses the visible model. OnPhysicsStep tests for a crash, samples input, then drives and
 * balances; OnLateFrame uses the sampled steer and the body's speed for the lean and the joints,
 * so the visuals exert no force. The crashed flag joins both halves: once set, drive, steering and
 * balance stop. Crashes come from the tilt test or from OnCollisionEnter, and both go through
 * Crash to the virtual Kill.
 */
#include "platform/packages/motorbike/MotorbikeController.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace ib {

namespace {
// Initialising this constant performs the registration. The strings are the keys for fields and
// calls, so renaming one breaks whatever looks it up; "HandBrake" maps to the int overload-like
// HandBrakeSwitch.
const bool reflected = [] {
    Reflect<MotorbikeController>()
        .Field("frontWheel", &MotorbikeController::frontWheel)
        .Field("rearWheel", &MotorbikeController::rearWheel)
        .Field("frontWheelModel", &MotorbikeController::frontWheelModel)
        .Field("rearWheelModel", &MotorbikeController::rearWheelModel)
        .Field("leanModel", &MotorbikeController::leanModel)
        .Field("handlebarJoint", &MotorbikeController::handlebarJoint)
        .Field("frontWheelJoint", &MotorbikeController::frontWheelJoint)
        .Field("rearWheelJoint", &MotorbikeController::rearWheelJoint)
        .Field("engineTorque", &MotorbikeController::engineTorque)
        .Field("brakeTorque", &MotorbikeController::brakeTorque)
        .Field("handBrakeTorque", &MotorbikeController::handBrakeTorque)
        .Field("maxSteerAngle", &MotorbikeController::maxSteerAngle)
        .Field("maxSpeed", &MotorbikeController::maxSpeed)
        .Field("crashAngle", &MotorbikeController::crashAngle)
        .Field("crashSpeed", &MotorbikeController::crashSpeed)
        .Field("maxLeanAngle", &MotorbikeController::maxLeanAngle)
        .Field("leanSmoothing", &MotorbikeController::leanSmoothing)
        .Field("uprightStrength", &MotorbikeController::uprightStrength)
        .Field("pitchDamping", &MotorbikeController::pitchDamping)
        .Field("crashed", &MotorbikeController::crashed)
        .Field("engineRunning", &MotorbikeController::engineRunning)
        .Call("HandBrake", &MotorbikeController::HandBrakeSwitch)
        .Call("HandBrakeOn", &MotorbikeController::HandBrakeOn)
        .Call("HandBrakeOff", &MotorbikeController::HandBrakeOff)
        .Call("StartEngine", &MotorbikeController::StartEngine)
        .Call("StopEngine", &MotorbikeController::StopEngine)
        .Call("Kill", &MotorbikeController::Kill);
    return true;
}();

constexpr float kReverseShare = 0.3f;    // reverse drives with this share of the engine torque
constexpr float kRollingForward = 0.5f;  // [m/s] above this a negative throttle brakes
}  // namespace

// Only stores the values; the next physics step picks them up in ReadInput.
void MotorbikeController::SetInput(float throttle, float steer) {
    overrideThrottle_ = Math::Clamp(throttle, -1, 1);
    overrideSteer_ = Math::Clamp(steer, -1, 1);
    overrideInput_ = true;
}

// Zeroes the torques at once instead of waiting for the next Drive, and tolerates unset wheels.
void MotorbikeController::StopEngine() {
    engineRunning = false;
    if (WheelCollider* rear = rearWheel.Get()) rear->motorTorque = 0;
    if (WheelCollider* front = frontWheel.Get()) front->motorTorque = 0;
}

void MotorbikeController::Kill() {
    crashed = true;
    StopEngine();
    // Last, so the handler sees a crashed bike with its engine off. A direct call to Kill is not
    // limited to once.
    if (killHandler) killHandler();
}

float MotorbikeController::forwardSpeed() const {
    const Rigidbody* rb = body_.Get();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

float MotorbikeController::TiltAngle() const {
    return Math::Angle(transform().up(), Axis::Up);
}

void MotorbikeController::OnStart() {
    body_ = GetComponentInParent<Rigidbody>();
    // The model under the lean is built when it is created, so its joints are there by now.
    if (Entity* model = leanModel.Get()) {
        handlebar_ = model->FindDescendant(handlebarJoint);
        frontWheelJoint_ = model->FindDescendant(frontWheelJoint);
        rearWheelJoint_ = model->FindDescendant(rearWheelJoint);
    }
}

// Also runs after a crash, so users of steer_ check crashed themselves.
void MotorbikeController::ReadInput() {
    if (overrideInput_) {
        throttle_ = overrideThrottle_;
        steer_ = overrideSteer_;
    } else {
        throttle_ = Math::Clamp(Input::GetAxis("Vertical"), -1, 1);
        steer_ = Math::Clamp(Input::GetAxis("Horizontal"), -1, 1);
    }
}

void MotorbikeController::OnPhysicsStep() {
    // Tested before Drive, so the step that detects the crash already applies no motor torque and
    // skips the balancing.
    if (!crashed && TiltAngle() > crashAngle) Crash();
    ReadInput();
    Drive();
    if (!crashed) HoldUpright();
}

void MotorbikeController::Drive() {
    WheelCollider& rear = *rearWheel;
    WheelCollider& front = *frontWheel;
    const float speed = forwardSpeed();
    float motor = 0, brake = 0;
    // Otherwise both values stay 0: the throttle neither drives nor brakes, while the hand brake
    // still works.
    if (engineRunning && !crashed) {
        if (throttle_ > 0) {
            motor = speed < maxSpeed ? throttle_ * engineTorque : 0;
        } else if (throttle_ < 0) {
            // With the defaults, full negative throttle brakes with 1500 at 3 m/s, but at 0.2 m/s
            // drives with -600 * 0.3 = -180, until the speed reaches -25 * 0.3 = -7.5 m/s.
            if (speed > kRollingForward)
                brake = -throttle_ * brakeTorque;
            else if (speed > -maxSpeed * kReverseShare)
                motor = throttle_ * engineTorque * kReverseShare;
        }
    }
    rear.motorTorque = motor;
    front.motorTorque = 0;
    front.brakeTorque = brake;
    // The larger torque wins; the two are not added.
    rear.brakeTorque = handBrake_ ? std::max(brake, handBrakeTorque) : brake;
    front.steerAngle = crashed ? 0 : steer_ * maxSteerAngle;
}

void MotorbikeController::HoldUpright() {
    Rigidbody* rb = body_.Get();
    if (!rb || rb->isKinematic) return;
    // Roll error about the bike's forward axis: how far its up leans from the world's.
    const Vec3 forward = transform().forward();
    const Vec3 up = transform().up();
    // Removing the part along forward leaves pure roll: a bike that is only pitched gives an error
    // of 0 and is not turned here.
    const Vec3 wanted = Axis::Up - forward * glm::dot(Axis::Up, forward);  // world up, seen from behind
    if (glm::dot(wanted, wanted) < 1e-6f) return;  // pointing straight up or down: nothing to hold
    const Vec3 w = glm::normalize(wanted);
    const float roll = std::atan2(glm::dot(glm::cross(up, w), forward), glm::dot(up, w));  // [radians]
    Vec3 spin = rb->angularVelocity();
    // Replaces the roll rate instead of adding to it, leaving yaw alone. A tilt of 0.1 rad at
    // strength 8 gives 0.8 rad/s towards upright, easing off as the tilt shrinks.
    spin += forward * (roll * uprightStrength - glm::dot(spin, forward));
    // Damp pitching on the suspension: two wheels in line give the body little to rest on.
    const Vec3 right = transform().right();
    // At damping 10 and a delta of 0.02 s, a fifth of the pitch rate goes. The clamp stops a long
    // step from reversing it.
    spin -= right * (glm::dot(spin, right) * Math::Clamp01(pitchDamping * Time::Delta()));
    rb->SetAngularVelocity(spin);
}

void MotorbikeController::Crash() {
    // Set here too, so an overriding Kill need not do it.
    crashed = true;
    // Keeps Kill from running again through here even if crashed is cleared later.
    if (killed_) return;
    killed_ = true;
    Kill();
}

void MotorbikeController::OnCollisionEnter(Collision& collision) {
    if (!crashed && glm::length(collision.relativeVelocity) > crashSpeed) Crash();
}

void MotorbikeController::PlaceModel(const WheelCollider* wheel, Entity* model) {
    if (!wheel || !model) return;
    Vec3 p;
    Quat q;
    wheel->GetWorldPose(p, q);
    model->transform().SetPositionAndRotation(p, q);
}

void MotorbikeController::OnLateFrame() {
    PlaceModel(frontWheel.Get(), frontWheelModel.Get());
    PlaceModel(rearWheel.Get(), rearWheelModel.Get());
    const float dt = Time::Delta();
    if (dt <= 0) return;
    // Half of maxSpeed at full steer gives a goal of 17.5 degrees with the default 35.
    const float speedShare = maxSpeed > 0 ? Math::Clamp01(std::abs(forwardSpeed()) / maxSpeed) : 0.f;
    const float goal = crashed ? 0.f : steer_ * speedShare * maxLeanAngle;
    // The exponential makes the easing independent of frame rate: at 6 per second and 1/60 s,
    // about 9.5% of the gap closes.
    lean_ += (goal - lean_) * (1 - std::exp(-leanSmoothing * dt));
    // Rolling right into a right turn: a negative turn about the forward axis in these axes.
    if (Entity* model = leanModel.Get())
        model->transform().SetLocalRotation(Math::AngleAxis(-lean_, Axis::Forward));
    TurnJoints(dt);
}

void MotorbikeController::TurnJoints(float dt) {
    // A wheel rolls its arc length: the speed over its radius, in degrees; kept within one turn.
    const WheelCollider* rolling = rearWheel.Get() ? rearWheel.Get() : frontWheel.Get();
    // The fallback radius keeps the division below valid.
    const float radius = rolling && rolling->radius > 0 ? rolling->radius : 0.4f;
    // At 10 m/s, radius 0.4 and 0.02 s the wheel turns 0.5 rad, about 28.6 degrees. fmod keeps the
    // sign, so riding backward gives negative angles.
    wheelTurn_ = std::fmod(wheelTurn_ + Math::Rad2Deg * forwardSpeed() * dt / radius, 360.f);
    const Quat roll = Math::AngleAxis(wheelTurn_, Axis::Right);
    if (Entity* e = frontWheelJoint_.Get()) e->transform().SetLocalRotation(roll);
    if (Entity* e = rearWheelJoint_.Get()) e->transform().SetLocalRotation(roll);
    // The bars turn as far as the front wheel steers (the wheel hangs under them in the model).
    if (Entity* e = handlebar_.Get())
        e->transform().SetLocalRotation(Math::AngleAxis(crashed ? 0.f : steer_ * maxSteerAngle, Axis::Up));
}

}  // namespace ib
