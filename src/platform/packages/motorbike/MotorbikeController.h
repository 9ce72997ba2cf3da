#pragma once
// Rides a motorbike: a Rigidbody on this entity with two WheelColliders (front and rear) under it.
//
// Each physics step: the throttle in [-1, 1] drives the rear wheel with engineTorque up to maxSpeed;
// a negative throttle brakes both wheels while the bike rolls forward faster than 0.5 m/s and
// reverses gently below that; the steer in [-1, 1] turns the front wheel by up to maxSteerAngle. The
// hand brake locks the rear wheel with handBrakeTorque. While not crashed, a stabiliser holds the
// body upright about its forward axis (the rider's balance); the lean is visual only: the
// `leanModel` child rolls into the turn with steer and speed. Under it, the model's joints named by
// `handlebarJoint`, `frontWheelJoint` and `rearWheelJoint` (found once, at start) turn in place each
// frame: the handlebar with the steer, the wheels by the distance ridden over their radius.
//
// Input: the engine axes "Vertical" (throttle) and "Horizontal" (steer), unless SetInput gave an
// override (held until ClearInput).
//
// Crashing: the bike is `crashed` once its up axis tips more than crashAngle from the world's, or a
// collision's relative speed exceeds crashSpeed. A crash calls Kill() once. Kill() is virtual: the
// default sets crashed, stops the engine, then calls `killHandler` when one is set. The game supplies
// its own kill either way: a subclass overriding Kill() (register it with
// Reflect<Sub>().Base<MotorbikeController>()) or a killHandler set from code.

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class Rigidbody;
class WheelCollider;

class MotorbikeController : public Behaviour {
public:
    ~MotorbikeController() override = default;

    Ref<WheelCollider> frontWheel;
    Ref<WheelCollider> rearWheel;
    /// Models placed on the wheels' world poses each frame (optional).
    Ref<Entity> frontWheelModel;
    Ref<Entity> rearWheelModel;
    /// The child rolled for the lean (optional); its local rotation is set about its forward axis.
    Ref<Entity> leanModel;
    /// The model's joints under leanModel turned by the steer and the ride (a missing one is skipped).
    std::string handlebarJoint = "handlebar";
    std::string frontWheelJoint = "wheel_front";
    std::string rearWheelJoint = "wheel_back";

    /// Rear-wheel drive at full throttle [N·m].
    float engineTorque = 600;
    /// Both wheels at full reverse throttle while rolling forward [N·m, >= 0].
    float brakeTorque = 1500;
    /// The rear wheel while the hand brake is on [N·m, >= 0].
    float handBrakeTorque = 4000;
    /// Front wheel at full steer [degrees].
    float maxSteerAngle = 30;
    /// No drive above this forward speed [m/s].
    float maxSpeed = 25;
    /// Tipped further than this from upright is a crash [degrees].
    float crashAngle = 60;
    /// A collision faster than this is a crash [m/s].
    float crashSpeed = 12;
    /// Visual lean at full steer and maxSpeed [degrees].
    float maxLeanAngle = 35;
    /// How fast the lean follows [1/s].
    float leanSmoothing = 6;
    /// How hard the rider holds the bike upright [1/s]: the roll rate per radian of tilt.
    float uprightStrength = 8;
    /// How fast pitching on the suspension dies out while riding [1/s, >= 0].
    float pitchDamping = 10;
    /// Set on a crash (or Kill); stays set.
    bool crashed = false;
    /// The engine drives only while running.
    bool engineRunning = true;
    /// Runs when the bike is killed, after the default kill (code only).
    std::function<void()> killHandler;

    /// Overrides the engine axes: throttle and steer [each clamped to [-1, 1]].
    void SetInput(float throttle, float steer);
    /// Back to the engine axes.
    void ClearInput() { overrideInput_ = false; }
    /// Hand brake on or off.
    void HandBrake(bool on) { handBrake_ = on; }
    /// Scene operations: HandBrake with 0/1, on, off.
    void HandBrakeSwitch(int on) { handBrake_ = on != 0; }
    void HandBrakeOn() { handBrake_ = true; }
    void HandBrakeOff() { handBrake_ = false; }
    bool handBrake() const { return handBrake_; }
    void StartEngine() { engineRunning = true; }
    /// Cuts the drive (the wheels roll freely).
    void StopEngine();
    /// Ends the ride (see the top of the file). Overridable by the game.
    virtual void Kill();

    /// Throttle and steer used at the last physics step.
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    /// Speed along the bike's forward axis [m/s, negative backward].
    float forwardSpeed() const;
    /// The visual lean now [degrees, positive rolling right].
    float lean() const { return lean_; }
    /// How far the bike is tipped from upright [degrees].
    float TiltAngle() const;
    /// How far the wheel models have rolled since the start [degrees, forward positive].
    float wheelTurn() const { return wheelTurn_; }

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    void ReadInput();
    void Drive();
    void HoldUpright();
    void Crash();
    static void PlaceModel(const WheelCollider* wheel, Entity* model);
    void TurnJoints(float dt);

    Ref<Rigidbody> body_;
    float throttle_ = 0, steer_ = 0;
    float overrideThrottle_ = 0, overrideSteer_ = 0;
    bool overrideInput_ = false;
    bool handBrake_ = false;
    bool killed_ = false;
    float lean_ = 0;
    float wheelTurn_ = 0;
    Ref<Entity> handlebar_, frontWheelJoint_, rearWheelJoint_;
};

}  // namespace ib
