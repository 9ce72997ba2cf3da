#pragma once
// How a mesh looks: a base colour, an optional texture multiplied with it, and an emissive colour
// added after lighting (unlit glow). Plain data; a MeshRenderer holds one and game code swaps it.
// Scene files write one as a record with the renderer's field names: {"color": "#rrggbb",
// "texture": "skin.png", "emissive": ...}, each optional (registered beside MeshRenderer).

#include <string>

#include "platform/math/Math.h"

namespace ib {

struct Material {
    Color color = Color::White();
    /// Image file in assets/sprites (PNG, JPEG, ...), or empty for none.
    std::string texture;
    /// Added to the lit colour [linear RGB; black: no glow].
    Color emissive = Color::Black();
    bool operator==(const Material&) const = default;
};

}  // namespace ib
