#pragma once
// Clips for upright two-legged bodies (the hero robot, the robot enemy, the soldier), keyed on the
// shared joint names of BodyPlan.

#include <string>

#include "AnimationClip.h"
#include "ClipKeyer.h"
#include "Gait.h"

namespace ib::models {

class BipedMotion {
public:
    // Breathing or idling servos: a slow rise of the chest and a sway of the arms.
    static AnimationClip Idle(const ClipKeyer& keyer, float sway);
    // A stepping cycle named `name` over `seconds` (its animator state's length): the feet keep to
    // the ground as `step` travels (forwards, back or sideways), the arms swing `armSwing` degrees
    // against the legs when the body goes forwards or back.
    static AnimationClip Walk(const ClipKeyer& keyer, const Skeleton& skeleton, const std::string& name,
                              float seconds, const Gait::Step& step, float armSwing);
    // One shot's kick: the shoulders and arms jolt back and settle (plays once).
    static AnimationClip Recoil(const ClipKeyer& keyer);
    // A flinch back from a blow and the recovery.
    static AnimationClip Hit(const ClipKeyer& keyer);
    // Knees buckle and the body falls backwards (not looping: the last key stays down).
    static AnimationClip Death(const ClipKeyer& keyer);
    // Shot from behind: the body pitches forwards onto its knees and face (named "death_forward").
    static AnimationClip DeathForward(const ClipKeyer& keyer);
    // Fists raised, chest thrown out and the head back, shaking with fury, then back to the stance.
    static AnimationClip Rage(const ClipKeyer& keyer);
    // The change of form: the body folds into a crouch, spins a half turn and back while folded,
    // and springs up again (starts and ends at rest, so it fits either way round).
    static AnimationClip Transform(const ClipKeyer& keyer);
};

}  // namespace ib::models
