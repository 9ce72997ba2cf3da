#pragma once
// Rides the motorbike from the virtual-input layer: every frame the axes "Vertical" (throttle) and
// "Horizontal" (steer) go to the bike's MotorbikeController. So the on-screen stick rides it on a
// phone, and on a desktop the keys and a pad's stick behind those axes do.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class MotorbikeController;

class VirtualBikeInput : public Behaviour {
public:
    /// The bike ridden; when unset, the controller on this entity or its nearest ancestor.
    Ref<MotorbikeController> controller;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace ib
