/*
 * Plays the autoplayer's decisions as pointer events on three fingers: one for taps, one for a
 * held pad and one for the stick. Each has its own down flag, so a lift is sent just for a finger
 * that was pressed. A new press goes through Reachable, which asks the UI's hit test whether the
 * widget itself would take a touch at its centre; a finger already down isn't tested again. A tap
 * begun in one frame ends in BeginFrame, and until then further taps are refused.
 */
#include "app/autoplay/BotHands.h"

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace ib {

namespace {
// The widget a finger on the entity's centre would press, or null when none would be reached there.
const Widget* Reachable(World& world, const Entity& e) {
    if (!e.activeInHierarchy()) return nullptr;
    Ref<Widget> w = e.GetComponent<Widget>();
    if (!w || !w->IsInteractable()) return nullptr;
    return UiSystem::Of(world).HitTest(w->ScreenRect().center()) == w.Get() ? w.Get() : nullptr;
}
}  // namespace

void BotHands::BeginFrame(World& world) {
    if (tapDown_) {
        InputSystem::Of(world).PointerUp(kTapFinger, tapAt_);
        tapDown_ = false;
    }
}

bool BotHands::Tap(World& world, Entity& button) {
    if (tapDown_) return false;
    const Widget* w = Reachable(world, button);
    if (!w) return false;
    tapAt_ = w->ScreenRect().center();
    InputSystem::Of(world).PointerDown(kTapFinger, tapAt_);
    tapDown_ = true;
    return true;
}

void BotHands::Keep(World& world, HeldFinger& finger, Entity* button) {
    InputSystem& input = InputSystem::Of(world);
    // Moving from one button to another lifts the old finger and presses the new one in the same
    // call. If the new one can't be reached, the finger stays up and the next call tries again.
    if (finger.down && (!button || button != finger.on.Get())) {
        input.PointerUp(finger.pointer, finger.at);
        finger.down = false;
        finger.on.Reset();
    }
    if (!button || finger.down) return;
    const Widget* w = Reachable(world, *button);
    if (!w) return;
    finger.at = w->ScreenRect().center();
    input.PointerDown(finger.pointer, finger.at);
    finger.down = true;
    finger.on = Ref<Entity>(*button);
}

void BotHands::Steer(World& world, const Entity* stick, Vec2 deflection) {
    InputSystem& input = InputSystem::Of(world);
    const bool push = stick && glm::length(deflection) > 1e-3f;
    if (!push) {
        if (stickDown_) input.PointerUp(kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    }
    if (!stickDown_) {
        Ref<Joystick> joystick = stick->GetComponent<Joystick>();
        if (!Reachable(world, *stick) || !joystick) return;
        stickCentre_ = joystick->ScreenRect().center();
        stickAt_ = stickCentre_;
        // The finger lands on the centre first and the push follows as a move, since deflection is
        // measured from where it went down.
        input.PointerDown(kStickFinger, stickCentre_);
        stickDown_ = true;
    }
    Ref<Joystick> joystick = stick->GetComponent<Joystick>();
    const float reach = joystick ? joystick->radius * joystick->canvasScale() : 90.0f;
    const float length = glm::length(deflection);
    // With a reach of 90, a deflection of length 0.5 moves the finger 45 pixels, while one of
    // length 2 is divided by 2 and stops at 90.
    const Vec2 target = stickCentre_ + deflection * (reach / std::max(length, 1.0f));
    // Whole pixels, as a touch screen reports them: a recording then replays the same positions.
    const Vec2 at(std::round(target.x), std::round(target.y));
    if (at != stickAt_) {
        stickAt_ = at;
        input.PointerMove(kStickFinger, at);
    }
}

void BotHands::LetGo(World& world) {
    BeginFrame(world);
    Hold(world, nullptr);
    Steer(world, nullptr, Vec2(0, 0));
}

}  // namespace ib
