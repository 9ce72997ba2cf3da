#pragma once
// A directional light shining along its entity's forward axis, with the scene's ambient light and,
// optionally, a shadow map over the area around the main camera. The renderer uses the first
// enabled light of the world (a default sun from above when there is none).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Light : public Behaviour {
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

    void OnEnable() override;
    void OnDisable() override;

    /// The enabled lights of every world, in the order they were enabled.
    static const std::vector<Ref<Light>>& all();
};

}  // namespace ib
