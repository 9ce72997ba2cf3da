#pragma once
// A ray-cast wheel on a rigid body (on the body's entity or a descendant). Its entity's origin is
// the suspension's top; the wheel hangs along the entity's down axis by up to suspensionDistance,
// pushed up by a spring and a damper while it touches ground. Motor and brake torque act along the
// wheel's forward (turned by steerAngle about the entity's up); sideways slip is resisted. Wheels
// ignore triggers, the body's own colliders and the "Ignore Raycast" layer.

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class PhysicsWorld;

class WheelCollider : public Behaviour {
public:
    ~WheelCollider() override;

    /// [metres, > 0]
    float radius = 0.4f;
    /// How far the wheel can drop below its rest of full compression [metres, >= 0].
    float suspensionDistance = 0.3f;
    /// Spring stiffness [N/m] and damper [N·s/m] of the suspension.
    float spring = 35000.0f;
    float damper = 4500.0f;
    /// Driving torque [N·m], positive forward; braking torque [N·m, >= 0].
    float motorTorque = 0;
    float brakeTorque = 0;
    /// Steering angle about the entity's up axis [degrees].
    float steerAngle = 0;
    /// Grip against sideways slip [0, 1]: 1 stops sideways sliding within one step.
    float sidewaysGrip = 0.8f;

    /// Touching ground at the last physics step.
    bool isGrounded() const { return grounded_; }
    /// Current suspension compression: 0 = fully extended, suspensionDistance = fully compressed.
    float compression() const { return compression_; }
    /// Spin of the wheel [revolutions per minute].
    float rpm() const { return rpm_; }
    /// The world pose for a wheel model: on the suspension, steered and spun by the distance rolled.
    void GetWorldPose(Vec3& position, Quat& rotation) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    int wheelIndex_ = -1;
    bool grounded_ = false;
    float compression_ = 0;
    float spin_ = 0;  // [radians]
    float rpm_ = 0;
};

}  // namespace ib
