/*
 * Turns a sculpted ball into triangles and measures the result against the true sphere. Surface
 * nets give the full mesh, SculptMesher a simplified one, and both must be closed and stay within
 * one cell of the radius. Input that cannot produce a surface must give an empty mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SculptMesher.h"
#include "SurfaceNets.h"

using namespace ib::models;

namespace {

constexpr float kRadius = 0.5f;
constexpr float kCell = 0.04f;

// The centre is off the origin and differs on each axis, so a lost offset or swapped axes would
// show in the radius checks.
SdfSculpt Ball() {
    SdfSculpt s;
    s.Add(SdfBrush::Sphere({0.1f, 0.2f, 0.3f}, kRadius));
    return s;
}

TEST(SurfaceNetsTest, SphereIsClosedOutwardAndOnItsRadius) {
    Mesh mesh = SurfaceNets::Build(Ball(), kCell);
    ASSERT_GT(mesh.TriangleCount(), 100u);
    EXPECT_TRUE(mesh.IsClosed());
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        glm::vec3 offset = mesh.positions[v] - glm::vec3(0.1f, 0.2f, 0.3f);
        ASSERT_NEAR(glm::length(offset), kRadius, kCell) << "vertex " << v;
        ASSERT_GT(glm::dot(mesh.normals[v], offset), 0) << "vertex " << v;
    }
    // Positive and close to the ball's volume: the triangles face outwards.
    float ball = 4.0f / 3.0f * std::numbers::pi_v<float> * kRadius * kRadius * kRadius;
    // The ball's volume is about 0.5236, so the mesh may differ by about 0.0157. Inward triangles
    // would give a negative volume and fail here.
    EXPECT_NEAR(mesh.SignedVolume(), ball, ball * 0.03f);
}

TEST(SurfaceNetsTest, SimplifiedSphereStaysClosedWithFewerTriangles) {
    Mesh full = SurfaceNets::Build(Ball(), kCell);
    Mesh mesh = SculptMesher::Build(Ball(), kCell, 0.25f);
    // The limit is relative to the full mesh, so it still holds its meaning if kCell changes.
    EXPECT_LT(mesh.TriangleCount(), full.TriangleCount() / 2);
    EXPECT_TRUE(mesh.IsClosed());
    for (const auto& p : mesh.positions)
        ASSERT_NEAR(glm::length(p - glm::vec3(0.1f, 0.2f, 0.3f)), kRadius, kCell);
}

TEST(SurfaceNetsTest, EmptySculptGivesNoMesh) {
    EXPECT_EQ(SurfaceNets::Build(SdfSculpt{}, kCell).VertexCount(), 0u);
    // A cell size of 0 cannot divide space into a grid, so it gives an empty mesh too.
    EXPECT_EQ(SurfaceNets::Build(Ball(), 0).VertexCount(), 0u);
}

}  // namespace
