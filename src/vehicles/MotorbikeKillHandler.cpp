/*
 * Turns a crash of the motorbike controller into a lost level by way of the bike's health. OnStart
 * installs a callback on the controller; a crash runs Wreck, which drains the Health, or goes
 * straight to Die where there is none. Die shuts the bike down and then reports the loss.
 */
#include "vehicles/MotorbikeKillHandler.h"

#include "level/LevelManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/packages/motorbike/MotorbikeController.h"
#include "player/Health.h"

namespace ib {

void MotorbikeKillHandler::OnStart() {
    if (!controller) controller = GetComponentInParent<MotorbikeController>();
    // The callback holds a Ref instead of a raw `this` and tests it when called, so it can outlast
    // the handler.
    if (MotorbikeController* bike = controller.Get())
        bike->killHandler = [self = Ref<MotorbikeKillHandler>(*this)] {
            if (MotorbikeKillHandler* handler = self.Get()) handler->Wreck();
        };
}

void MotorbikeKillHandler::Wreck() {
    Ref<Health> health = GetComponentInParent<Health>();
    if (!health) {
        Die();
        return;
    }
    // The damage is exactly what is left, say 35 of 100, so the death is Health's to handle.
    health->TakeDamage(health->CurrentHealth());
}

void MotorbikeKillHandler::Die() {
    // Die can also be called by name, so it may not rely on OnStart having found the controller.
    if (!controller) controller = GetComponentInParent<MotorbikeController>();
    MotorbikeController& bike = *controller;
    bike.SetEnabled(false);
    bike.crashed = true;
    // A disabled controller no longer updates its wheels: without this the last throttle would
    // keep driving the dead bike.
    bike.StopEngine();
    LevelManager::Instance().LoseLevel();
}

namespace {
const bool reflected = [] {
    Reflect<MotorbikeKillHandler>()
        .Field("controller", &MotorbikeKillHandler::controller)
        .Call("Die", &MotorbikeKillHandler::Die);
    return true;
}();
}  // namespace

}  // namespace ib
