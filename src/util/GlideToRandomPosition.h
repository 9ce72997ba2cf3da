#pragma once
// Glides its object toward the point that a RandomPosition picked last, turning it to face its way:
// the birds over a level, each wandering to a new spot of its flock's disc every second. It holds
// still until the first pick. The picks lie on the disc and the way between two of them stays on
// it, so a glider that starts inside the disc never leaves it (seen from above).

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class RandomPosition;

class GlideToRandomPosition : public Behaviour {
public:
    /// Whose picks to follow; when unset, the one on this entity's nearest ancestor that has one.
    Ref<RandomPosition> picker;
    /// [metres per second of game time, >= 0]
    float speed = 4;
    /// Height above the picked point [metres].
    float height = 0;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace ib
