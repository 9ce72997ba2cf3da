#pragma once
// A light of the scene. A directional light (the sun) shines along its entity's forward axis, with
// the scene's ambient light and, optionally, a shadow map over the area around the main camera; the
// renderer uses the first enabled one of the world (a default sun from above when there is none).
// A point light (a lamp) shines from its entity's position in every direction, fading to nothing at
// `range`; the four whose light comes nearest the camera light each view, without shadows.
//
// Scene files: {"type": "Light", "kind": "point", "color": "#FFC880", "intensity": 2, "range": 8}
// on an entity placed where the lamp hangs; {"type": "Light", "kind": "directional", "intensity": 1,
// "shadows": true} on an entity turned toward where the sun shines. An Atmosphere's `preset`
// replaces the sun's direction, colour, intensity and ambient light (see Atmosphere).

#include "platform/math/Math.h"
#include "platform/render/RegisteredBehaviour.h"

namespace ib {

class Light : public RegisteredBehaviour<Light> {
public:
    enum class Kind { Directional, Point };
    /// "directional" or "point".
    Kind kind = Kind::Directional;
    /// A display colour, as scene files write it.
    Color color = Color::White();
    /// Multiplies the colour [>= 0].
    float intensity = 1;
    /// A point light's reach [metres, > 0]: full strength at the lamp, none beyond.
    float range = 10;
    /// A directional light: light reaching surfaces facing up from all around [linear RGB].
    Color ambient{0.26f, 0.29f, 0.36f, 1};
    /// ... and surfaces facing down, the light bounced off the ground [linear RGB].
    Color groundAmbient{0.14f, 0.12f, 0.10f, 1};
    /// A directional light: whether it casts shadows.
    bool shadows = true;
    /// Half the side of the square the shadow map covers, centred ahead of the camera [metres, > 0].
    float shadowDistance = 30;
    /// Darkness of shadowed areas [0: no shadow, 1: only ambient].
    float shadowStrength = 0.85f;
};

}  // namespace ib
