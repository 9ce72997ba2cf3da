#pragma once
// The robot form's aiming rig (see AimingRig).

#include "player/AimingRig.h"

namespace ib {

class robotAiming : public AimingRig {};

}  // namespace ib
