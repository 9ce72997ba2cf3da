#pragma once
// A baked nav mesh: the serialised runtime mesh plus what it was baked for. Made by NavMeshBuilder,
// loaded by NavMesh. Empty when the bake found no walkable ground.

#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"

namespace ib {

struct NavMeshData {
    /// The runtime mesh, ready to load (opaque bytes).
    std::vector<unsigned char> bytes;
    /// The settings it was baked with.
    NavBakeSettings settings;
    /// World bounds of the baked geometry.
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};
    /// Number of walkable polygons.
    int polygonCount = 0;

    bool empty() const { return bytes.empty(); }
};

}  // namespace ib
