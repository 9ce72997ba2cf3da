#pragma once
// Moves and turns a third-person character (one on each hero form) from a stick-like input.
//
// Input: SetInput(v) with v in [-1, 1]² (longer vectors are cut to length 1); x is right, y is
// forward. With `inputFrame` set (usually the camera) the input is relative to that entity's yaw,
// else to the world (x → +x, y → +z). The input is held until it is set again.
//
// Speed [m/s] = the mode's speed × input length. The mode, in order of precedence: crouching,
// sprinting, walking (isWalking), else running; each has a free and a strafe value (crouch has one).
// The speeds are read every physics step, so game code may change them at any time (a power that
// doubles the running speeds).
//
// Free movement turns the character toward where it moves; strafing keeps its facing. An aim set
// with RotateToTarget / RotateToDirection takes precedence over both until it is reached. Turning
// is about the world up axis only, at `rotationSpeed`.
//
// The work happens in OnPhysicsStep (so it stands still at time scale 0): with a dynamic Rigidbody
// the horizontal velocity is set and the vertical one kept for gravity; with a kinematic one the
// body is moved; without one the transform is. The animator (on the entity or its children) is fed
// each frame: floats "InputMagnitude" (0.5 walk, 1 run, 1.5 sprint, times the input length),
// "InputHorizontal", "InputVertical" (the move in the character's own axes) and bools "IsStrafing",
// "IsSprinting", "IsGrounded"; parameters the animator lacks are skipped.
//
// With `rootMotion` the animator's states move the character (their travel) and something else
// feeds its parameters: the motor then neither moves nor feeds it, and turns only toward an aim set
// with RotateToTarget / RotateToDirection (not while locked); its mode speed is the animator's
// playback speed instead (1 = the animations' own pace), so doubling the speeds doubles the pace and
// the travel.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace ib {

class Animator;
class AnimatorController;
class Entity;
class Rigidbody;

class ThirdPersonMotor : public Behaviour {
public:
    float freeWalkSpeed = 2.5f;
    float freeRunningSpeed = 4.5f;
    float freeSprintSpeed = 7.0f;
    float strafeWalkSpeed = 2.0f;
    float strafeRunningSpeed = 3.5f;
    float strafeSprintSpeed = 5.5f;
    float crouchSpeed = 1.5f;
    /// Turning rate [degrees per game second, >= 0].
    float rotationSpeed = 540;
    /// While true the motor neither moves nor turns (it stops its own horizontal motion once).
    bool lockMovement = false;
    bool isSprinting = false;
    bool isStrafing = false;
    bool isCrouching = false;
    /// Walk instead of run when neither crouching nor sprinting.
    bool isWalking = false;
    /// The animator moves the character; the mode speed sets its playback speed (see the top).
    bool rootMotion = false;
    /// The entity whose yaw the input is relative to (the camera); empty: world axes.
    Ref<Entity> inputFrame;
    /// Ground probe below the entity's origin (its feet) [metres, >= 0].
    float groundCheckDistance = 0.3f;

    /// Sets the held move input (see the top of the file).
    void SetInput(Vec2 input);
    const Vec2& input() const { return input_; }
    /// Turns toward the world point (yaw only) at rotationSpeed until facing it.
    void RotateToTarget(Vec3 worldPoint);
    /// Turns toward a world direction (yaw only; a direction with no horizontal part is ignored).
    void RotateToDirection(Vec3 direction);
    /// Forgets the aim set by RotateToTarget / RotateToDirection.
    void ClearRotationTarget() { hasAim_ = false; }
    /// Whether an aim is still being turned toward.
    bool isRotatingToTarget() const { return hasAim_; }

    /// The speed the current flags select [m/s], before the input length.
    float CurrentModeSpeed() const;
    /// The horizontal move of the last physics step [m/s].
    const Vec3& moveVelocity() const { return moveVelocity_; }
    /// Ground under the feet at the last physics step.
    bool isGrounded() const { return grounded_; }

    /// The animator fed (found on the entity or its children at start); may be set by hand.
    Ref<Animator> animator;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    Vec3 WorldMove() const;
    void Turn(const Vec3& direction, float dt);
    /// Turns toward the aim while one is set (forgetting it once reached); false without one.
    bool TurnToAim(float dt);
    bool ProbeGround();
    void FeedAnimator();

    Vec2 input_{0, 0};
    Vec3 aim_{0, 0, 1};
    bool hasAim_ = false;
    bool wasLocked_ = false;
    bool grounded_ = false;
    Vec3 moveVelocity_{0, 0, 0};
    Ref<Rigidbody> body_;
    // Which animator parameters exist, looked up again only when the animator's controller changes.
    const AnimatorController* knownController_ = nullptr;
    uint32_t parameterMask_ = 0;
    std::vector<RaycastHit> hits_ = Physics::HitList();  // reused by the ground probe
};

}  // namespace ib
