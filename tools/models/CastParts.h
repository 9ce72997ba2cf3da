#pragma once
// What the prop recipes share: a painted material and a machined model of one part.

#include "HardSurface.h"
#include "ModelAsset.h"

namespace ib::models {

inline Material Painted(const char* name, float roughness = 0.85f) {
    Material m;
    m.name = name;
    m.roughness = roughness;
    return m;
}

inline ModelAsset Machined(const char* name, const HardSurface& surface, const Palette& palette,
                           Material material) {
    ModelAsset asset;
    asset.name = name;
    asset.parts.push_back({surface.Build(palette), std::move(material)});
    return asset;
}

}  // namespace ib::models
