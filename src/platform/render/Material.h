#pragma once
// How a mesh looks: a base colour, an optional texture multiplied with it, an emissive colour
// added after lighting (unlit glow), and how metallic and rough the surface is (the sun's highlight
// and the sky's reflection). Plain data; a MeshRenderer holds one and game code swaps it. Scene
// files write one as a record with the renderer's field names: {"color": "#rrggbb", "texture":
// "skin.png", "emissive": ..., "metallic": 0, "roughness": 1}, each optional (registered beside
// MeshRenderer). Colours are display (sRGB) colours; a model file's linear factors are converted.

#include <string>

#include "platform/math/Math.h"

namespace ib {

struct Material {
    Color color = Color::White();
    /// Image file in assets/sprites (PNG, JPEG, ...), or empty for none.
    std::string texture;
    /// Added to the lit colour as the display shows it [display RGB; black: no glow].
    Color emissive = Color::Black();
    /// 0: a dielectric (plastic, fur, paint), 1: bare metal (tinted highlight, no diffuse) [0, 1].
    float metallic = 0;
    /// 0: a mirror-sharp highlight, 1: none to speak of [0, 1].
    float roughness = 1;
    bool operator==(const Material&) const = default;
};

}  // namespace ib
