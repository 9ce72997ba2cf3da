/*
 * Moves and turns a character from a held input vector. Each physics step probes the ground, turns
 * the input into a world velocity, gives it to the rigidbody or the transform, then turns toward a
 * pending aim or the direction of travel. Each frame then reads the results, moveVelocity_ and
 * grounded_, to feed the animator. With rootMotion on, the motor leaves moving to the animator and
 * handles only the aim and the animator's speed.
 */
#include "platform/packages/thirdperson/ThirdPersonMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<ThirdPersonMotor>()
        .Field("freeWalkSpeed", &ThirdPersonMotor::freeWalkSpeed)
        .Field("freeRunningSpeed", &ThirdPersonMotor::freeRunningSpeed)
        .Field("freeSprintSpeed", &ThirdPersonMotor::freeSprintSpeed)
        .Field("strafeWalkSpeed", &ThirdPersonMotor::strafeWalkSpeed)
        .Field("strafeRunningSpeed", &ThirdPersonMotor::strafeRunningSpeed)
        .Field("strafeSprintSpeed", &ThirdPersonMotor::strafeSprintSpeed)
        .Field("crouchSpeed", &ThirdPersonMotor::crouchSpeed)
        .Field("rotationSpeed", &ThirdPersonMotor::rotationSpeed)
        .Field("lockMovement", &ThirdPersonMotor::lockMovement)
        .Field("isSprinting", &ThirdPersonMotor::isSprinting)
        .Field("isStrafing", &ThirdPersonMotor::isStrafing)
        .Field("isCrouching", &ThirdPersonMotor::isCrouching)
        .Field("isWalking", &ThirdPersonMotor::isWalking)
        .Field("rootMotion", &ThirdPersonMotor::rootMotion)
        .Field("inputFrame", &ThirdPersonMotor::inputFrame)
        .Field("groundCheckDistance", &ThirdPersonMotor::groundCheckDistance)
        .Field("animator", &ThirdPersonMotor::animator);
    return true;
}();

// Animator parameters the motor feeds, by bit in parameterMask_.
enum Param : uint32_t { kMagnitude, kHorizontal, kVertical, kStrafing, kSprinting, kGrounded, kParamCount };
constexpr const char* kParamNames[kParamCount] = {"InputMagnitude", "InputHorizontal", "InputVertical",
                                                  "IsStrafing",     "IsSprinting",     "IsGrounded"};

Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0, v.z);
}
}  // namespace

void ThirdPersonMotor::SetInput(Vec2 input) {
    const float length = glm::length(input);
    // Shortens only inputs longer than 1: (1, 1) becomes about (0.71, 0.71), so diagonals are no
    // faster, while (0.3, 0.4) keeps its half speed.
    input_ = length > 1 ? input / length : input;
}

void ThirdPersonMotor::RotateToTarget(Vec3 worldPoint) {
    RotateToDirection(worldPoint - transform().position());
}

void ThirdPersonMotor::RotateToDirection(Vec3 direction) {
    const Vec3 flat = Flat(direction);
    // A point straight above or below gives no heading; an earlier aim then stays in force.
    if (glm::dot(flat, flat) < 1e-8f) return;
    aim_ = glm::normalize(flat);
    hasAim_ = true;
}

float ThirdPersonMotor::CurrentModeSpeed() const {
    // Crouching outranks sprinting, and sprinting outranks walking; running is what remains.
    if (isCrouching) return crouchSpeed;
    if (isSprinting) return isStrafing ? strafeSprintSpeed : freeSprintSpeed;
    if (isWalking) return isStrafing ? strafeWalkSpeed : freeWalkSpeed;
    return isStrafing ? strafeRunningSpeed : freeRunningSpeed;
}

Vec3 ThirdPersonMotor::WorldMove() const {
    Vec3 right = Axis::Right, forward = Axis::Forward;
    if (const Entity* frame = inputFrame.Get()) {
        const Vec3 f = Flat(frame->transform().forward());
        // A frame looking straight down has no yaw of its own: use its up instead.
        const Vec3 basis = glm::dot(f, f) > 1e-6f ? f : Flat(frame->transform().up());
        if (glm::dot(basis, basis) > 1e-6f) {
            forward = glm::normalize(basis);
            // For example, forward (0, 0, 1) gives right (1, 0, 0).
            right = Vec3(forward.z, 0, -forward.x);  // forward turned 90° clockwise seen from above
        }
    }
    return (right * input_.x + forward * input_.y) * CurrentModeSpeed();
}

void ThirdPersonMotor::OnStart() {
    body_ = GetComponent<Rigidbody>();
    if (!animator) animator = GetComponentInChildren<Animator>();
}

void ThirdPersonMotor::Turn(const Vec3& direction, float dt) {
    // Both headings are flat, so the turn is about the vertical axis and a tilt of the body is not
    // carried over.
    const Quat current = Math::LookRotation(Flat(transform().forward()));
    const Quat goal = Math::LookRotation(direction);
    const Quat next = Math::RotateTowards(current, goal, rotationSpeed * dt);
    if (Rigidbody* rb = body_.Get())
        rb->MoveRotation(next);
    else
        transform().SetRotation(next);
}

void ThirdPersonMotor::OnPhysicsStep() {
    const float dt = Time::Delta();
    // Probed before the early returns, so grounded_ stays current under root motion and while
    // locked.
    grounded_ = ProbeGround();
    Rigidbody* rb = body_.Get();
    if (rootMotion) {
        // The animator moves the body; an aim (a hero facing its target) still turns it.
        moveVelocity_ = Vec3(0);
        if (!lockMovement) TurnToAim(dt);
        return;
    }
    if (lockMovement) {
        // Only the first locked step stops the horizontal motion, so a knock-back given during the
        // lock is not wiped out. Vertical speed is kept so that a fall goes on.
        if (!wasLocked_ && rb && !rb->isKinematic) {
            const Vec3 v = rb->velocity();
            rb->SetVelocity(Vec3(0, v.y, 0));
        }
        wasLocked_ = true;
        moveVelocity_ = Vec3(0);
        return;
    }
    wasLocked_ = false;

    moveVelocity_ = WorldMove();
    if (rb && !rb->isKinematic) {
        const Vec3 v = rb->velocity();
        // Only the horizontal part is replaced; gravity and jumps keep their vertical speed.
        rb->SetVelocity(Vec3(moveVelocity_.x, v.y, moveVelocity_.z));
    } else if (rb) {
        // A kinematic body is not moved by its velocity here, so the step is worked out by hand: 4
        // m/s over 0.02 s moves it 0.08 m.
        rb->MovePosition(rb->position() + moveVelocity_ * dt);
    } else {
        transform().SetPosition(transform().position() + moveVelocity_ * dt);
    }

    // A pending aim comes first and uses up this step's turn. Strafing keeps the current facing,
    // and speeds of 0.001 m/s or less give no usable direction.
    if (!TurnToAim(dt) && !isStrafing && glm::dot(moveVelocity_, moveVelocity_) > 1e-6f)
        Turn(glm::normalize(moveVelocity_), dt);
}

bool ThirdPersonMotor::TurnToAim(float dt) {
    if (!hasAim_) return false;
    Turn(aim_, dt);
    // An aim is spent once the facing is within half a degree, which hands turning back to
    // movement. The result is still true on that step, so the body turns only once.
    if (Math::Angle(Flat(transform().forward()), aim_) < 0.5f) hasAim_ = false;
    return true;
}

bool ThirdPersonMotor::ProbeGround() {
    constexpr float kLift = 0.1f;  // start a little above the feet so a resting floor is found
    const Vec3 origin = transform().position() + Axis::Up * kLift;
    // Adding the lift to the length makes the ray reach exactly groundCheckDistance below the
    // entity's origin.
    Physics::RaycastAll(origin, -Axis::Up, hits_, kLift + groundCheckDistance);
    for (const RaycastHit& hit : hits_) {
        const Collider* c = hit.collider.Get();
        if (c && !c->entity().IsChildOf(entity())) return true;  // not our own body
    }
    return false;
}

void ThirdPersonMotor::OnFrame() {
    if (!rootMotion) {
        FeedAnimator();
    } else if (Animator* anim = animator.Get()) {
        // Under root motion the mode's speed becomes the animator's speed, held at 0 or above so
        // that a negative setting cannot go through.
        anim->speed = std::max(0.0f, CurrentModeSpeed());
    }
}

void ThirdPersonMotor::FeedAnimator() {
    Animator* anim = animator.Get();
    if (!anim) return;
    const AnimatorController* controller = anim->controllerAsset();
    if (!controller) return;
    // Names are looked up once per controller, and a swapped controller rebuilds the mask. One
    // with only InputMagnitude and IsGrounded gives bits 0 and 5, a mask of 33.
    if (controller != knownController_) {
        knownController_ = controller;
        parameterMask_ = 0;
        for (uint32_t i = 0; i < kParamCount; ++i)
            if (controller->FindParameter(kParamNames[i]) >= 0) parameterMask_ |= 1u << i;
    }
    const auto has = [this](Param p) { return (parameterMask_ >> p) & 1u; };

    // A lock hides the held input from the animator without clearing it, so movement resumes when
    // the lock ends.
    const float length = lockMovement ? 0.f : glm::length(input_);
    // Scales the magnitude so that one parameter can tell the gaits apart: full input reads 0.5
    // walking, 1 running and 1.5 sprinting.
    const float gait = isSprinting ? 1.5f : (isWalking || isCrouching ? 0.5f : 1.f);
    // The move in the character's own axes, so strafe blends read left/right and back/forth.
    Vec3 local = transform().InverseTransformDirection(moveVelocity_);
    const float speed = CurrentModeSpeed();
    // Dividing by the mode's speed leaves the input's share, so a full move to the character's
    // right reads x = 1 in any gait. A speed of 0 gives zeros instead of a division by zero.
    local = speed > 0 ? local / speed : Vec3(0);
    // Setting only parameters found in the mask lets a controller define just the ones it needs.
    if (has(kMagnitude)) anim->SetFloat(kParamNames[kMagnitude], length * gait);
    if (has(kHorizontal)) anim->SetFloat(kParamNames[kHorizontal], local.x);
    if (has(kVertical)) anim->SetFloat(kParamNames[kVertical], local.z);
    if (has(kStrafing)) anim->SetBool(kParamNames[kStrafing], isStrafing);
    if (has(kSprinting)) anim->SetBool(kParamNames[kSprinting], isSprinting);
    if (has(kGrounded)) anim->SetBool(kParamNames[kGrounded], grounded_);
}

}  // namespace ib
