#pragma once
// How the engine sets up the library's tree broadphase. Shared by the physics world and the
// benchmark that times the library alone, so that both run the same settings.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace ib {

class BroadphaseSettings {
public:
    /// A moving body's box in the tree reaches this many half sizes of the body ahead of it, so a
    /// walker leaves its box every few steps rather than on every step: with a thousand walkers,
    /// re-inserting them was most of what each one added to the step.
    static constexpr float kLookahead = 1;

    static void Apply(btDbvtBroadphase& broadphase) { broadphase.setVelocityPrediction(kLookahead); }
};

}  // namespace ib
