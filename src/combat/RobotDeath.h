#pragma once
// How a robot enemy goes down when its health runs out (its killable): the death plays, the
// target-neutralised sound sounds, the enemy bar and the map icon go, the level's objective count
// drops unless `nonLevel`, and `delay` seconds later `onDestroyed` runs and the robot is destroyed.

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "player/IKillable.h"

namespace ib {

class RobotDeath : public Behaviour, public IKillable {
public:
    /// Seconds of game time between the death and the robot's destruction.
    float delay = 1.5f;
    /// The robot does not count toward the level's objectives (a tutorial's training robots).
    bool nonLevel = false;
    /// Runs just before the robot is destroyed (the tutorial listens for the first one).
    Event onDestroyed;

    void Die() override;
    /// Runs `onDestroyed` and destroys the robot (scheduled by Die).
    void Wreck();
};

}  // namespace ib
