#pragma once
// The gorilla form's aiming rig (see AimingRig).

#include "player/AimingRig.h"

namespace ib {

class GorillaAiming : public AimingRig {};

}  // namespace ib
