#include "player/TPSController.h"

#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/thirdperson/MeleeAttack.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/Character.h"

namespace ib {

void TPSController::OnCreate() {
    anim = entity().GetComponent<Animator>();
    playerRigidbody = entity().GetComponent<Rigidbody>();
    playerHolder = entity().GetComponentInParent<Character>();
    cam = Camera::main();
}

void TPSController::OnFrame() {
    GroundProbe();
    ReadInput();
    if (grounded) Move();
}

void TPSController::GroundProbe() {
    grounded = Physics::Raycast(transform().position() + Vec3(0, 1, 0), Vec3(0, -1, 0), groundCheckDistance);
    playerRigidbody->drag = grounded ? 10.0f : 0.0f;
}

void TPSController::ReadInput() {
    horizontal = VirtualInput::GetAxis("Horizontal");
    vertical = VirtualInput::GetAxis("Vertical");
    // Each override lasts the frame the key changes; a held key shows through the axes above.
    if (Input::GetKeyDown(Key::UpArrow)) vertical = 1;
    if (Input::GetKeyUp(Key::UpArrow)) vertical = 0;
    if (Input::GetKeyDown(Key::DownArrow)) vertical = -1;
    if (Input::GetKeyUp(Key::DownArrow)) vertical = 0;
    if (Input::GetKeyDown(Key::LeftArrow)) horizontal = -1;
    if (Input::GetKeyUp(Key::LeftArrow)) horizontal = 0;
    if (Input::GetKeyDown(Key::RightArrow)) horizontal = 1;
    if (Input::GetKeyUp(Key::RightArrow)) horizontal = 0;
    playerState = horizontal != 0 || vertical != 0 ? State::moving : State::idle;
}

void TPSController::Move() {
    // Each form has its own camera, and a form first shown during a change of form is created while
    // the old form's camera is still on: once that camera goes away, follow the one that took over.
    if (const Camera* c = cam.Get(); !c || !c->isActiveAndEnabled())
        if (Ref<Camera> main = Camera::main()) cam = main;
    const Transform& camera = cam->transform();
    Vec3 f = camera.up();
    f.y = 0;  // not re-normalised: a camera looking down gives a shorter vector
    moveVector = horizontal * camera.right() + vertical * f;
    Character& hub = *playerHolder;
    aiming = hub.aiming;
    float forward = glm::length(moveVector) > 1e-5f ? 1.0f : 0.0f;
    float turn = 0;
    const float blend = Math::Clamp01(turnSpeed * Time::Delta());
    if (aiming) {
        Vec3 local = transform().InverseTransformDirection(moveVector);
        if (glm::length(local) > 1e-5f) local = glm::normalize(local);
        forward = local.z;
        turn = local.x;
        Quat target = Math::LookRotation(Vec3(hub.direction.x, 0, hub.direction.z), Axis::Up);
        transform().SetRotation(Math::Slerp(transform().rotation(), target, blend));
    } else if (playerState == State::moving) {
        Quat target = Math::LookRotation(Vec3(moveVector.x, 0, moveVector.z), Axis::Up);
        transform().SetRotation(Math::Slerp(transform().rotation(), target, blend));
    }
    Animator& animator = *anim;
    animator.SetBool("aiming", aiming);
    animator.SetFloat("forward", forward);
    animator.SetFloat("turn", turn);
}

void TPSController::Die() {
    SetEnabled(false);
    // The fists stop with the rest: an attack under way ends, and a punch asked for just before the
    // death must not lift the form out of it.
    if (Ref<MeleeAttack> melee = GetComponent<MeleeAttack>()) melee->SetEnabled(false);
    Animator& animator = *anim;
    if (const AnimatorController* asset = animator.controllerAsset())
        for (const char* trigger : {"Punch", "PunchRight"})
            if (asset->FindParameter(trigger) >= 0) animator.ResetTrigger(trigger);
    animator.CrossFade("Death", 0);
    LevelManager::Instance().LoseLevel();
}

namespace {
const bool reflected = [] {
    ReflectEnum<TPSController::State>(
        {{"idle", TPSController::State::idle}, {"moving", TPSController::State::moving}});
    Reflect<TPSController>()
        .Field("turnSpeed", &TPSController::turnSpeed)
        .Field("groundCheckDistance", &TPSController::groundCheckDistance)
        .Call("Die", &TPSController::Die);
    return true;
}();
}  // namespace

}  // namespace ib
