#pragma once
// Rage mode: the rage button plays the current form's "RageMode" animation and refills the hero's
// health at once, then rests (non-interactable) for `coolDown` seconds of game time.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class GorillaPowers : public Behaviour {
public:
    float coolDown = 10;
    /// The rage button's object (it carries a Button).
    Ref<Entity> rageModeButton;

    /// Shows the rage button.
    void InitRageMode();
    /// The rage button's click.
    void OnClick_RageMode();
    void EnableRageMode();
    /// The cooldown is over: the button works again.
    void DisableRageMode();

    void OnStart() override;
};

}  // namespace ib
