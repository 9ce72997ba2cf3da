/*
 * A click leads to EnableRageMode, which locks the button and schedules DisableRageMode to free
 * it. The button's interactable state is the only record of the cooldown kept here.
 */
#include "player/GorillaPowers.h"

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "player/Character.h"
#include "player/Health.h"

namespace ib {

void GorillaPowers::OnStart() {
    InitRageMode();
}

void GorillaPowers::InitRageMode() {
    rageModeButton->SetActive(true);
}

void GorillaPowers::OnClick_RageMode() {
    EnableRageMode();
}

void GorillaPowers::EnableRageMode() {
    // The hub has to sit on this same entity.
    Character& hub = entity().RequireComponent<Character>();
    if (hub.IsDead()) return;  // the rage would lift the dead form out of its death
    rageModeButton->RequireComponent<Button>().interactable = false;
    // Plays on whichever form is current, so the animators of both forms need this state.
    hub.currentController->RequireComponent<Animator>().Play("RageMode");
    Health& health = *hub.myHealth;
    health.SetCurrentHealth(health.startingHealth);  // a dead hero gets the number back, not its life
    // The delayed call goes by name, which must match the Call entry registered below.
    Schedule("DisableRageMode", coolDown);
}

void GorillaPowers::DisableRageMode() {
    rageModeButton->RequireComponent<Button>().interactable = true;
}

namespace {
const bool reflected = [] {
    Reflect<GorillaPowers>()
        .Field("coolDown", &GorillaPowers::coolDown)
        .Field("rageModeButton", &GorillaPowers::rageModeButton)
        .Call("InitRageMode", &GorillaPowers::InitRageMode)
        .Call("OnClick_RageMode", &GorillaPowers::OnClick_RageMode)
        .Call("EnableRageMode", &GorillaPowers::EnableRageMode)
        .Call("DisableRageMode", &GorillaPowers::DisableRageMode);
    return true;
}();
}  // namespace

}  // namespace ib
