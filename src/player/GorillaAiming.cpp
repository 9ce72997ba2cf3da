/*
 * Registers GorillaAiming for reflection without fields; its behaviour is AimingRig's.
 */
#include "player/GorillaAiming.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<GorillaAiming>();
    return true;
}();
}  // namespace
}  // namespace ib
