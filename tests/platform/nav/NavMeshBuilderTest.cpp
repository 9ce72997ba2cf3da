/*
 * Bakes small hand-made triangle lists and checks the mesh that comes out: where ground is found,
 * how paths run and which input is refused. Most tests go through NavMesh::Build and then query
 * the mesh, while the bad-input test calls NavMeshBuilder::Bake and NavMesh::Load separately to
 * see that both refuse. The logged message is part of what is checked there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestLevel.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ib {
namespace {

using test::NavTestLevel;

float PathLength(const std::vector<Vec3>& corners) {
    float d = 0;
    // Starting at 1 gives 0 for an empty list or a single corner, without reading before the
    // start.
    for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    return d;
}

TEST(NavMeshBuilder, BakesTheFloorAndKeepsAgentsOffTheWall) {
    NavTestLevel level;
    NavMesh nav;
    ASSERT_TRUE(nav.Build(level.vertices, level.indices));
    EXPECT_GT(nav.polygonCount(), 0);

    Vec3 p;
    ASSERT_TRUE(nav.SamplePosition({5, 0.3f, 5}, 1, p));
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_NEAR(p.y, 0, 0.15);  // within a voxel of the floor top
    EXPECT_FALSE(nav.SamplePosition({5, 10, 5}, 1, p)) << "nothing within 1 m";
    // Next to the wall, ground is kept one agent radius away.
    ASSERT_TRUE(nav.SamplePosition({0, 0, -0.6f}, 1, p));
    // The wall's face is at z = -0.5 and the agent radius is 0.5, so ground starts near -1; with
    // 0.21 m of tolerance the point must be at -0.79 or beyond.
    EXPECT_LE(p.z, -0.5f - 0.5f + 0.21f);
}

TEST(NavMeshBuilder, PathGoesAroundTheWall) {
    NavTestLevel level;
    NavMesh nav;
    ASSERT_TRUE(nav.Build(level.vertices, level.indices));
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.CalculatePath({0, 0, -6}, {0, 0, 6}, corners));
    // Start, end and at least one turn between them; a straight path would have two corners.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().z, -6, 0.1);
    EXPECT_NEAR(corners.back().z, 6, 0.1);
    // Around an end of the wall: at least 2 * sqrt(8.5² + 6²).
    EXPECT_GT(PathLength(corners), 2 * std::sqrt(8.5f * 8.5f + 36.0f) - 0.2f);
    // Every leg is sampled at steps of a twentieth, since corners outside the wall do not rule out
    // a leg that cuts through it.
    for (size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(NavTestLevel::InWall(Math::Lerp(corners[i - 1], corners[i], t)));

    EXPECT_FALSE(nav.CalculatePath({0, 0, -6}, {100, 0, 0}, corners)) << "end far off the mesh";
    // The corners of the earlier path must not survive a failed query.
    EXPECT_TRUE(corners.empty());
}

TEST(NavMeshBuilder, SlopesSteeperThanTheLimitAreNotWalkable) {
    struct Case {
        float rampDegrees;
        float maxSlope;
        bool walkable;
    };
    for (const Case c : {Case{30, 45, true}, Case{60, 45, false}, Case{30, 20, false}}) {
        // One ramp, 10 m along x, rising at the given angle; its middle is sampled.
        const float rise = 10 * std::tan(c.rampDegrees * Math::Deg2Rad);
        // At 30 degrees the far edge rises to 10 * tan 30° = 5.77 m, so the middle sampled below
        // is at a height of 2.89 m.
        std::vector<Vec3> v{{0, 0, -5}, {0, 0, 5}, {10, rise, 5}, {10, rise, -5}};
        std::vector<int> idx{0, 1, 2, 0, 2, 3};  // up-facing
        NavBakeSettings s;
        s.maxSlope = c.maxSlope;
        NavMesh nav;
        LogCapture log;
        const bool built = nav.Build(v, idx, s);
        Vec3 p;
        // With nothing walkable the build itself may fail, which counts as not walkable too; the
        // && then skips the query.
        EXPECT_EQ(built && nav.SamplePosition({5, rise / 2, 0}, 1, p), c.walkable)
            << c.rampDegrees << "° ramp, limit " << c.maxSlope << "°";
    }
}

TEST(NavMeshBuilder, BadInputGivesNoMeshAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        const char* logged;
    };
    // The last floor lists its corners the other way round, so its normals point down and it is no
    // ground, although it is flat.
    const std::vector<Case> cases{
        {"nothing", {}, {}, "no triangles"},
        {"index out of range", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 3}, "out of range"},
        {"only a wall", {{0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0}}, {0, 1, 2, 0, 2, 3}, "no walkable"},
        {"floor facing down",
         {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
         {0, 1, 2, 0, 2, 3},
         "no walkable"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        NavMeshData data = NavMeshBuilder::Bake(c.vertices, c.indices, {});
        EXPECT_TRUE(data.empty()) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        NavMesh nav;
        // Data from a failed bake has to be refused by Load as well, leaving the mesh unloaded.
        EXPECT_FALSE(nav.Load(data)) << c.what;
        EXPECT_FALSE(nav.loaded()) << c.what;
    }
}

}  // namespace
}  // namespace ib
