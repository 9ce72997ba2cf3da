#pragma once
// What both hero forms' aiming rigs do: while the hub aims at an enemy, every frame the form's
// third-person motor is unlocked and asked to turn toward that enemy (the motor sets the rate).
// Only the rig of the active form runs, so after a change of form the new form's rig takes over.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Character;
class ThirdPersonMotor;

class AimingRig : public Behaviour {
public:
    /// The hub, found on start on the entity named "Player".
    Ref<Character> playerHolder;

    void OnStart() override;
    void OnFrame() override;

private:
    Ref<ThirdPersonMotor> motor_;  // on this same entity, taken on start
};

}  // namespace ib
