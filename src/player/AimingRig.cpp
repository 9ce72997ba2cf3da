/*
 * Every frame reads the hub's `aiming` flag and `nearestEnemy`, which its auto-aim pass updates
 * less often, and gives the motor the enemy's present position, so the turn follows a moving enemy
 * between passes.
 */
#include "player/AimingRig.h"

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/packages/thirdperson/ThirdPersonMotor.h"
#include "player/Character.h"

namespace ib {

void AimingRig::OnStart() {
    playerHolder = world().Find("Player")->GetComponent<Character>();
    motor_ = GetComponent<ThirdPersonMotor>();
}

void AimingRig::OnFrame() {
    const Character& hub = *playerHolder;
    if (!hub.aiming || hub.IsDead()) return;
    const Entity* enemy = hub.nearestEnemy.Get();
    if (!enemy) return;  // gone since the last auto-aim pass
    ThirdPersonMotor& motor = *motor_;
    motor.lockMovement = false;
    motor.RotateToTarget(enemy->transform().position());
}

}  // namespace ib
