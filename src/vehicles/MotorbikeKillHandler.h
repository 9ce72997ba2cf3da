#pragma once
// The motorbike controller's kill handler: sits on the bike beside its MotorbikeController and its
// Health, so that a bike whose health runs out ends the level as lost. A crash of the controller
// (tipped over, or a hard hit) wrecks the bike: it takes all of the bike's health, so a crash loses
// the level too.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "player/IKillable.h"

namespace ib {

class MotorbikeController;

class MotorbikeKillHandler : public Behaviour, public IKillable {
public:
    /// The controller stopped by the death; when unset, the one on this entity or its nearest
    /// ancestor that has one.
    Ref<MotorbikeController> controller;

    /// Stops the controller for good, marks the bike crashed and loses the level.
    void Die() override;

    void OnStart() override;

private:
    /// The controller crashed: the bike's Health loses all it has (without one, the bike dies).
    void Wreck();
};

}  // namespace ib
