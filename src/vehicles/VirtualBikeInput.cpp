/*
 * Finds a motorbike controller at start if none was assigned, and each frame passes it two virtual
 * axes, throttle first and steering second; with no controller the frame does nothing.
 */
#include "vehicles/VirtualBikeInput.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/motorbike/MotorbikeController.h"

namespace ib {

void VirtualBikeInput::OnStart() {
    if (!controller) controller = GetComponentInParent<MotorbikeController>();
}

void VirtualBikeInput::OnFrame() {
    if (MotorbikeController* bike = controller.Get())
        bike->SetInput(VirtualInput::GetAxis("Vertical"), VirtualInput::GetAxis("Horizontal"));
}

namespace {
const bool reflected = [] {
    Reflect<VirtualBikeInput>().Field("controller", &VirtualBikeInput::controller);
    return true;
}();
}  // namespace

}  // namespace ib
