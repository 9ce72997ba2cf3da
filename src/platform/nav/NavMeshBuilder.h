#pragma once
// Bakes a nav mesh from world-space triangles (floors, walls, obstacles): voxelises them, keeps the
// ground an agent of the given size can stand on and walk between, and turns it into polygons.

#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavMeshData.h"

namespace ib {

class NavMeshBuilder {
public:
    /// Bakes `indices` (three per triangle, into `vertices`, world space; up-facing when
    /// cross(b − a, c − a) points up) for `settings`. Returns empty data, with a warning in the log,
    /// when there is nothing walkable or the level is too large for one mesh. Out-of-range indices
    /// are an error (logged, empty result).
    static NavMeshData Bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const NavBakeSettings& settings);
    /// How many bakes ran in this process, so tools and tests can tell a load from a bake.
    static int bakeCount();

    /// Appends an axis-aligned box's surface (12 triangles wound outward), for level blocks built in
    /// code and for tests. `size` is the full extent [metres].
    static void AppendBox(std::vector<Vec3>& vertices, std::vector<int>& indices, const Vec3& center,
                          const Vec3& size);
};

}  // namespace ib
