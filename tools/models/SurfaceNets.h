#pragma once
// Turns a sculpt into a closed triangle mesh: the distance is sampled on a grid that covers the
// shape's bounds, each grid cell the surface passes through gets one vertex (placed on the surface
// inside that cell), and each grid edge the surface crosses gets a quad between the four cells around it.

#include "Mesh.h"
#include "SdfSculpt.h"

namespace ib::models {

class SurfaceNets {
public:
    // Positions, normals and triangles of the sculpt's surface on a grid of `cell` metres.
    static Mesh Build(const SdfSculpt& sculpt, float cell);
};

}  // namespace ib::models
