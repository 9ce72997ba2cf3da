#pragma once
// What lights a frame, gathered from the world: the sun and the ambient light of the first enabled
// directional Light, the sky and fog of the first enabled Atmosphere, both replaced by the
// Atmosphere's lighting preset when it names one; and the lamps (point Lights) nearest a view. Plain
// data the GL renderer hands its shaders; tests read it without a GPU.

#include <array>

#include "platform/math/Math.h"

namespace ib {

class World;

struct SceneLighting {
    /// At most this many lamps light one view: the nearest to its eye.
    static constexpr int kMaxPointLights = 4;
    struct PointLight {
        Vec3 position{0, 0, 0};
        /// Where its light has faded to nothing [metres, > 0].
        float range = 1;
        /// Colour times intensity [linear RGB].
        Vec3 color{0, 0, 0};
    };

    Vec3 toLight{0, 1, 0};
    /// The sun's colour times its intensity [linear RGB].
    Vec3 color{1, 1, 1};
    /// Ambient light from the sky (surfaces facing up) and the ground (facing down) [linear RGB].
    Vec3 ambientSky{0.26f, 0.29f, 0.36f}, ambientGround{0.14f, 0.12f, 0.10f};
    bool shadows = true;
    float shadowDistance = 30, shadowStrength = 0.85f;
    /// The sky's gradient and the fog colour [display RGB].
    Vec3 skyTop{0, 0, 0}, skyHorizon{0, 0, 0}, skyBottom{0, 0, 0}, fogColor{0, 0, 0};
    bool fog = false;
    float fogStart = 40, fogEnd = 160;
    /// The preset that set the look, or null ("day" stands in for an unknown name).
    const char* preset = nullptr;

    /// The lighting of `world`'s enabled Light and Atmosphere (defaults where there is none).
    static SceneLighting Of(const World& world);
    /// Fills `out` with the enabled point Lights of `world` whose light comes nearest `eye` (the
    /// distance less the range), nearest first; returns how many [0, kMaxPointLights]. No allocation.
    static int NearestPointLights(const World& world, Vec3 eye, std::array<PointLight, kMaxPointLights>& out);
};

}  // namespace ib
