#pragma once
// The skeletons the cast is built on. Joint names are shared between plans so clips and game code
// can name bones the same way: hips, spine, chest, neck, head, and per side (_l is the model's
// left, +x; the model faces +z) shoulder, upper_arm, forearm, hand, thigh, shin, foot.

#include "Skeleton.h"

namespace ib::models {

class BodyPlan {
public:
    // A knuckle-walking ape: short legs under a low pelvis, a forward-leaning chest, long arms
    // reaching the ground, the head slung forward below the shoulders' crest.
    static Skeleton Ape();
    // An upright biped `height` metres tall to the top of the head.
    static Skeleton Biped(float height);
    // A biped `height` metres tall whose right arm is a gun held forward at chest height: the
    // forearm level and pointing ahead, the left arm hanging.
    static Skeleton Gunner(float height);
    // A biped `height` metres tall holding a rifle at the shoulder: the right hand on the grip, the
    // left under the fore end, both in front of the chest.
    static Skeleton Rifleman(float height);
};

}  // namespace ib::models
