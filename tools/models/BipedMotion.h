#pragma once
// Clips for upright two-legged bodies (the hero robot, the robot enemy, the soldier), keyed on the
// shared joint names of BodyPlan.

#include <string>

#include "AnimationClip.h"
#include "ClipKeyer.h"

namespace ib::models {

class BipedMotion {
public:
    // Breathing or idling servos: a slow rise of the chest and a sway of the arms.
    static AnimationClip Idle(const ClipKeyer& keyer, float sway);
    // A walk or run cycle named `name`: legs swing `stride` degrees each way, the arms `armSwing` against
    // them.
    static AnimationClip Walk(const ClipKeyer& keyer, const std::string& name, float seconds, float stride,
                              float armSwing);
    // One shot's kick: the shoulders and arms jolt back and settle (plays once).
    static AnimationClip Recoil(const ClipKeyer& keyer);
    // A flinch back from a blow and the recovery.
    static AnimationClip Hit(const ClipKeyer& keyer);
    // Knees buckle and the body falls backwards (not looping: the last key stays down).
    static AnimationClip Death(const ClipKeyer& keyer);
};

}  // namespace ib::models
