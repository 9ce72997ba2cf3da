/*
 * Holds a constant table of lighting presets, looked up by name or listed in order, and turns a
 * preset's two sun angles into a direction. The table lives as long as the program, so the
 * pointers and spans handed out stay valid and callers need not copy them.
 */
#include "platform/render/LightingPreset.h"

#include <array>
#include <cmath>

namespace ib {
namespace {
// Bright and slightly warm by day; low, orange and long-shadowed at dusk; a faint blue moon at night,
// dark enough that lamps matter, light enough that the hero still reads against the ground.
const std::array<LightingPreset, 3> kPresets = {{
    {.name = "day",
     .sunElevation = 50,
     .sunBearing = -30,
     .sun = {1.45f, 1.38f, 1.25f},
     .ambientSky = {0.42f, 0.50f, 0.62f},
     .ambientGround = {0.24f, 0.21f, 0.16f},
     .skyTop = {0.28f, 0.48f, 0.80f, 1},
     .skyHorizon = {0.70f, 0.80f, 0.90f, 1},
     .skyBottom = {0.36f, 0.36f, 0.34f, 1},
     .fogColor = {0.70f, 0.80f, 0.90f, 1},
     .fogStart = 40,
     .fogEnd = 160},
    {.name = "dusk",
     .sunElevation = 14,
     .sunBearing = 60,
     .sun = {1.50f, 0.78f, 0.42f},
     .ambientSky = {0.30f, 0.26f, 0.38f},
     .ambientGround = {0.16f, 0.10f, 0.08f},
     .skyTop = {0.20f, 0.22f, 0.42f, 1},
     .skyHorizon = {0.95f, 0.58f, 0.36f, 1},
     .skyBottom = {0.26f, 0.20f, 0.22f, 1},
     .fogColor = {0.78f, 0.52f, 0.40f, 1},
     .fogStart = 30,
     .fogEnd = 130},
    {.name = "night",
     .sunElevation = 40,
     .sunBearing = 150,
     .sun = {0.10f, 0.13f, 0.24f},
     .ambientSky = {0.035f, 0.05f, 0.10f},
     .ambientGround = {0.015f, 0.015f, 0.02f},
     .skyTop = {0.01f, 0.02f, 0.06f, 1},
     .skyHorizon = {0.06f, 0.08f, 0.15f, 1},
     .skyBottom = {0.03f, 0.03f, 0.04f, 1},
     .fogColor = {0.06f, 0.08f, 0.15f, 1},
     .fogStart = 20,
     .fogEnd = 90},
}};
}  // namespace

// The elevation splits the unit vector into a height and a horizontal part, and the bearing turns
// that part from -z toward +x. The "day" angles, 50 and -30, give about (-0.32, 0.77, -0.56).
Vec3 LightingPreset::ToSun() const {
    const float up = sunElevation * Math::Deg2Rad, around = sunBearing * Math::Deg2Rad;
    return {std::cos(up) * std::sin(around), std::sin(up), -std::cos(up) * std::cos(around)};
}

std::span<const LightingPreset> LightingPreset::All() {
    return kPresets;
}

// Compares whole names with case: "day" is found, "Day" gives null, which the caller has to check
// for.
const LightingPreset* LightingPreset::Find(std::string_view name) {
    for (const LightingPreset& p : kPresets)
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace ib
