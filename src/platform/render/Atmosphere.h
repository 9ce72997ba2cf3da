#pragma once
// The sky and the fog of a scene: a vertical gradient behind everything (zenith → horizon → below
// the horizon) and linear distance fog that fades far surfaces into the horizon's colour. The
// renderer uses the first enabled Atmosphere of the world, or the defaults below when there is none.
//
// A level picks its lighting with `preset`: "day", "dusk" or "night" (see LightingPreset) replaces
// the sky, the fog and the sun's direction, colour, intensity and ambient light; the sun Light's
// shadow settings still apply, and lamps (point Lights) add to it. Empty keeps the fields below and
// the sun Light as written; an unknown name logs one warning at load and lights the level as "day".
// Scene files: {"type": "Atmosphere", "preset": "night"}.

#include <string>

#include "platform/math/Math.h"
#include "platform/render/RegisteredBehaviour.h"

namespace ib {

class Atmosphere : public RegisteredBehaviour<Atmosphere> {
public:
    /// "day", "dusk", "night", or empty for the fields as written.
    std::string preset;
    /// Display colours, as scene files write them.
    Color skyTop{0.28f, 0.48f, 0.80f, 1};
    Color skyHorizon{0.70f, 0.80f, 0.90f, 1};
    Color skyBottom{0.36f, 0.36f, 0.34f, 1};
    bool fog = true;
    Color fogColor{0.70f, 0.80f, 0.90f, 1};
    /// Distances where fog begins and where it hides everything [metres, start < end].
    float fogStart = 40;
    float fogEnd = 160;

    /// Warns once when `preset` names no preset.
    void OnCreate() override;
};

}  // namespace ib
