/*
 * Doubles the movement speeds of the hero's forms on a press of the run button and halves them on
 * release. Both handlers go through ScaleSpeeds, which multiplies the live motor values in place,
 * so presses and releases have to come in pairs.
 */
#include "player/Powers.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/packages/thirdperson/ThirdPersonMotor.h"
#include "player/Character.h"

namespace ib {

void Powers::OnStart() {
    // ScaleSpeeds uses this reference unchecked, so the hub must sit on this same entity.
    player = entity().GetComponent<Character>();
    runButton->SetActive(true);
}

void Powers::OnPressed_RunButton() {
    ScaleSpeeds(2);
}

void Powers::OnReleased_RunButton() {
    ScaleSpeeds(0.5f);
}

void Powers::ScaleSpeeds(float factor) {
    if (player->IsDead()) return;
    for (const Ref<Entity>& form : player->controllers) {  // the inactive form too
        // Every entity in the hub's controllers list has to carry a motor.
        ThirdPersonMotor& motor = form->RequireComponent<ThirdPersonMotor>();
        motor.freeWalkSpeed *= factor;
        motor.freeRunningSpeed *= factor;
        motor.freeSprintSpeed *= factor;
        motor.strafeWalkSpeed *= factor;
        motor.strafeRunningSpeed *= factor;
        motor.strafeSprintSpeed *= factor;
    }
}

namespace {
const bool reflected = [] {
    Reflect<Powers>()
        .Field("runButton", &Powers::runButton)
        .Call("OnPressed_RunButton", &Powers::OnPressed_RunButton)
        .Call("OnReleased_RunButton", &Powers::OnReleased_RunButton);
    return true;
}();
}  // namespace

}  // namespace ib
