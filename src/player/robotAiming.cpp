/*
 * Registers the robot's aiming rig type with reflection, adding no fields.
 */
#include "player/robotAiming.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<robotAiming>();
    return true;
}();
}  // namespace
}  // namespace ib
