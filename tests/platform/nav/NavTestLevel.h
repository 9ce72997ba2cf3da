#pragma once
// Small levels built from boxes, for the nav tests: a 30 × 30 floor whose top is at y = 0, and
// optionally a wall across the middle (x in [-8, 8], z in [-0.5, 0.5]) that paths must go around.

#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ib::test {

struct NavTestLevel {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    static constexpr float kWallHalfLength = 8.0f;
    static constexpr float kWallHalfThickness = 0.5f;

    explicit NavTestLevel(bool wall = true) {
        NavMeshBuilder::AppendBox(vertices, indices, {0, -0.5f, 0}, {30, 1, 30});
        if (wall)
            NavMeshBuilder::AppendBox(vertices, indices, {0, 1.5f, 0},
                                      {2 * kWallHalfLength, 3, 2 * kWallHalfThickness});
    }
    /// Whether `p` lies inside the wall's footprint.
    static bool InWall(const Vec3& p) {
        return p.x > -kWallHalfLength && p.x < kWallHalfLength && p.z > -kWallHalfThickness &&
               p.z < kWallHalfThickness;
    }
};

}  // namespace ib::test
