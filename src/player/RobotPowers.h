#pragma once
// Weapon swap: the swap button exchanges the robot's two weapon objects (the robot's gun fires its
// second variant while the second object is active), then rests for `swapCooldown` seconds of game
// time.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class RobotPowers : public Behaviour {
public:
    Ref<Entity> weapon1;
    Ref<Entity> weapon2;
    float swapCooldown = 6;
    /// The swap button's object (it carries a Button).
    Ref<Entity> weaponSwapButton;

    /// The swap button's click.
    void OnClick_SwapWeapons();
    /// The cooldown is over: the button works again.
    void CooldownReset();

    void OnStart() override;
};

}  // namespace ib
