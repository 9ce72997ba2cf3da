#pragma once
// A directional light shining along its entity's forward axis, with the scene's ambient light and,
// optionally, a shadow map over the area around the main camera. The renderer uses the first
// enabled light of the world (a default sun from above when there is none).

#include "platform/math/Math.h"
#include "platform/render/RegisteredBehaviour.h"

namespace ib {

class Light : public RegisteredBehaviour<Light> {
public:
    Color color = Color::White();
    /// Multiplies the colour [>= 0].
    float intensity = 1;
    /// Light reaching every surface from all around [linear RGB].
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    bool shadows = true;
    /// Half the side of the square the shadow map covers, centred ahead of the camera [metres, > 0].
    float shadowDistance = 30;
    /// Darkness of shadowed areas [0: no shadow, 1: only ambient].
    float shadowStrength = 0.8f;
};

}  // namespace ib
