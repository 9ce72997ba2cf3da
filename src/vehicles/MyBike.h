#pragma once
// A small arcade controller for a motorbike body: on the bike's root, beside its Rigidbody. Every
// frame it pushes the bike along its nose with the engine's "Vertical" axis, turns it with
// "Horizontal" by an amount that grows with the square of its speed, and leans it into the turn
// (the lean replaces the roll every frame). Every physics step the wheel models take the physics
// wheels' poses, and once more after the frame's last step so that they are drawn on the wheels.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Rigidbody;
class WheelCollider;

class MyBike : public Behaviour {
public:
    /// Push at full throttle [m/s², mass-independent]; also divides the turn. Must be positive.
    float speed = 0;
    /// Scales both the turn and the lean.
    float steerAmount = 0;
    /// The wheels' visible models.
    Ref<Entity> frontWheelTrans;
    Ref<Entity> rearWHeelTrans;
    /// The physics wheels.
    Ref<WheelCollider> frontWheel;
    Ref<WheelCollider> rearWHeel;
    /// This frame's throttle and steering [-1, 1].
    float forward = 0;
    float turn = 0;
    /// The body on the bike's own entity, taken at start.
    Ref<Rigidbody> bikeRigibody;

    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    void PlaceWheelModels();
};

}  // namespace ib
