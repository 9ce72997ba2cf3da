#pragma once
// The sky and the fog of a scene: a vertical gradient behind everything (zenith → horizon → below
// the horizon) and linear distance fog. The renderer uses the first enabled Atmosphere of the world,
// or the defaults below when there is none.

#include "platform/math/Math.h"
#include "platform/render/RegisteredBehaviour.h"

namespace ib {

class Atmosphere : public RegisteredBehaviour<Atmosphere> {
public:
    Color skyTop{0.28f, 0.48f, 0.80f, 1};
    Color skyHorizon{0.70f, 0.80f, 0.90f, 1};
    Color skyBottom{0.36f, 0.36f, 0.34f, 1};
    bool fog = true;
    Color fogColor{0.70f, 0.80f, 0.90f, 1};
    /// Distances where fog begins and where it hides everything [metres, start < end].
    float fogStart = 40;
    float fogEnd = 160;
};

}  // namespace ib
