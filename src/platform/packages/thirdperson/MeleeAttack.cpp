/*
 * Runs one punch at a time as a timer: a button press or a direct call starts it, and physics
 * steps carry it through the delay and the striking window to its end. attacking_ spans the whole
 * attack and open_ only the striking part; changes to open_ go through SetWindow, so the hit boxes
 * follow it. Frames can only start an attack, while the physics step or disabling ends it.
 */
#include "platform/packages/thirdperson/MeleeAttack.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<MeleeAttack>()
        .Field("hitBoxes", &MeleeAttack::hitBoxes)
        .Field("hitDelay", &MeleeAttack::hitDelay)
        .Field("hitWindow", &MeleeAttack::hitWindow)
        .Field("button", &MeleeAttack::button)
        .Field("animator", &MeleeAttack::animator)
        .Call("ForceAttack", &MeleeAttack::ForceAttack);
    return true;
}();
constexpr const char* kPunchTrigger = "Punch";
constexpr const char* kRightPunchTrigger = "PunchRight";
}  // namespace

void MeleeAttack::OnStart() {
    if (hitBoxes.empty()) hitBoxes = entity().GetComponentsInChildren<MeleeHitBox>(true);
    if (!animator) animator = GetComponentInChildren<Animator>();
    // Switches off hit box colliders that the scene left enabled, before the first attack.
    SetWindow(false);
}

void MeleeAttack::ForceAttack() {
    if (attacking_) return;
    attacking_ = true;
    elapsed_ = 0;
    // Counted before the trigger is chosen, so the first attack is number 1 and punches left.
    ++attacks_;
    if (Animator* anim = animator.Get()) {
        const AnimatorController* controller = anim->controllerAsset();
        // Odd attacks lead with the left fist, even ones with the right where the animator has both.
        const bool right =
            attacks_ % 2 == 0 && controller && controller->FindParameter(kRightPunchTrigger) >= 0;
        const char* trigger = right ? kRightPunchTrigger : kPunchTrigger;
        if (controller && controller->FindParameter(trigger) >= 0) anim->SetTrigger(trigger);
    }
}

void MeleeAttack::OnFrame() {
    if (!button.empty() && VirtualInput::GetButtonDown(button)) ForceAttack();
}

void MeleeAttack::OnPhysicsStep() {
    if (!attacking_) return;
    elapsed_ += Time::Delta();
    // A small tolerance so a window of whole fixed steps is not cut by float rounding.
    constexpr float kEps = 1e-4f;
    // The end is tested first, so a step that passes both limits closes without opening. With the
    // defaults and 0.02 s steps, the window opens at 0.16 s and closes at 0.40 s.
    if (elapsed_ + kEps >= hitDelay + hitWindow) {
        SetWindow(false);
        attacking_ = false;
    } else if (!open_ && elapsed_ + kEps >= hitDelay) {
        SetWindow(true);
    }
}

void MeleeAttack::OnDisable() {
    attacking_ = false;
    SetWindow(false);
}

void MeleeAttack::SetWindow(bool open) {
    open_ = open;
    for (const Ref<MeleeHitBox>& box : hitBoxes)
        if (MeleeHitBox* b = box.Get()) open ? b->Open() : b->Close();
}

}  // namespace ib
