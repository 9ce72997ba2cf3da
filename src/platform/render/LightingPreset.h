#pragma once
// A level's lighting in one word: the sun (direction, colour, strength), the light from the sky and
// the ground, the sky's gradient and the fog, for "day", "dusk" and "night". An Atmosphere names one
// in its `preset` field; night is dark on purpose and leaves the lamps (point Lights) to light the way.

#include <span>
#include <string_view>

#include "platform/math/Math.h"

namespace ib {

struct LightingPreset {
    const char* name;
    /// Where the sun stands: degrees above the horizon, and the compass bearing it shines from
    /// [degrees, 0: from -z (behind the default view), 90: from +x].
    float sunElevation, sunBearing;
    /// The sun's colour times its strength [linear RGB, may exceed 1].
    Vec3 sun;
    /// Ambient light from above and from below [linear RGB]: surfaces blend the two by how far they
    /// face up.
    Vec3 ambientSky, ambientGround;
    /// The sky's gradient and the fog [display colours, as scene files write them].
    Color skyTop, skyHorizon, skyBottom, fogColor;
    /// Fog distances [metres, start < end].
    float fogStart, fogEnd;

    /// The direction toward the sun [unit, world].
    Vec3 ToSun() const;

    /// Every preset, "day" first.
    static std::span<const LightingPreset> All();
    /// A preset by name, or null for an unknown one.
    static const LightingPreset* Find(std::string_view name);
};

}  // namespace ib
