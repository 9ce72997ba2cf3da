/*
 * Swaps the robot's two weapon objects on a button click and blocks further clicks until the
 * cooldown has run out. The click handler disables the button and schedules CooldownReset, which
 * enables it again.
 */
#include "player/RobotPowers.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "player/Character.h"

namespace ib {

void RobotPowers::OnStart() {
    weaponSwapButton->SetActive(true);
}

void RobotPowers::OnClick_SwapWeapons() {
    // Only a dead hero blocks the swap; with no hub it goes ahead.
    if (Ref<Character> hub = Character::Instance(); hub && hub->IsDead()) return;
    weaponSwapButton->RequireComponent<Button>().interactable = false;
    // Each object flips its own state, so this is an exchange only if exactly one of them was
    // active beforehand.
    weapon1->SetActive(!weapon1->activeSelf());
    weapon2->SetActive(!weapon2->activeSelf());
    // The method is given by name, which must match the Call entry registered below.
    Schedule("CooldownReset", swapCooldown);
}

void RobotPowers::CooldownReset() {
    weaponSwapButton->RequireComponent<Button>().interactable = true;
}

namespace {
const bool reflected = [] {
    Reflect<RobotPowers>()
        .Field("weapon1", &RobotPowers::weapon1)
        .Field("weapon2", &RobotPowers::weapon2)
        .Field("swapCooldown", &RobotPowers::swapCooldown)
        .Field("weaponSwapButton", &RobotPowers::weaponSwapButton)
        .Call("OnClick_SwapWeapons", &RobotPowers::OnClick_SwapWeapons)
        .Call("CooldownReset", &RobotPowers::CooldownReset);
    return true;
}();
}  // namespace

}  // namespace ib
