#pragma once
// Marks a robot enemy (the hero's auto-aim gathers these) and takes melee blows: a striking hit box
// entering its trigger costs 5 health, shows the rest on the enemy health bar, knocks the robot back
// along the hero's facing and plays the punch sound.

#include "platform/core/Behaviour.h"

namespace ib {

class AIRobotCharacter : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ib
