/*
 * Builds single parts with HardSurface and checks the meshes against volumes worked out by hand.
 * Each case adds one part through a callback, then Build turns it into a mesh with a palette. A
 * closed mesh with the expected positive volume shows that no face is absent and that the
 * triangles face outwards. A second test follows the palette slot and the joint index of two parts
 * into the vertex streams.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "HardSurface.h"

using namespace ib::models;

namespace {

struct PartCase {
    std::string name;
    std::function<void(HardSurface&)> add;
    float volume;
    float tolerance;
};

// Area of a regular polygon whose corners lie at distance r, as a sum of equal triangles. Twelve
// sides at r = 0.5 give 0.5 * 12 * 0.25 * sin(30 degrees) = 0.75, so the cylinder of length 2
// holds 1.5, less than a true round one.
float Polygon(int sides, float r) {
    return 0.5f * static_cast<float>(sides) * r * r *
           std::sin(2 * std::numbers::pi_v<float> / static_cast<float>(sides));
}

TEST(HardSurfaceTest, PartsAreClosedFacingOutWithTheirVolume) {
    // With a bevel of 0.1 the twelve edges lose 12 * 0.005 * 1.8 = 0.108 and the corners about
    // 0.0067, which leaves about 7.8853.
    const float bevel = 0.1f;
    // A box of half size 1 loses a prism along each edge's straight run and five sixths of each
    // corner's bevel-sized cube.
    const float bevelledBox = 8.0f - 12.0f * (0.5f * bevel * bevel * (2.0f - 2 * bevel)) -
                              8.0f * (5.0f / 6.0f * bevel * bevel * bevel);
    const std::vector<PartCase> cases{
        {"box",
         [](HardSurface& s) {
             s.Box({1, 2, 3}, {1, 1, 1}, 0, 0);
         },
         8.0f, 1e-4f},
        {"bevelled box",
         [&](HardSurface& s) {
             s.Box({0, 0, 0}, {1, 1, 1}, bevel, 0);
         },
         bevelledBox, 1e-3f},
        {"turned box",
         [](HardSurface& s) {
             // Half sizes 2, 1 and 0.5 give 4 * 2 * 1 = 8 before bevelling. The 0.05 bevel takes
             // off about 0.034, which the wider tolerance of 0.05 absorbs.
             s.Box({0, 0, 0}, {2, 1, 0.5f}, 0.05f, 0, 0,
                   glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0))));
         },
         8.0f, 0.05f},
        {"cylinder",
         [](HardSurface& s) {
             s.Cylinder({0, 0, 0}, {0, 0, 2}, 0.5f, 12, 0, 0);
         },
         Polygon(12, 0.5f) * 2, 1e-4f},
        {"lathe cone",
         [](HardSurface& s) {
             // The profile goes from the axis out to radius 1 and up to a tip at height 3. A cone
             // holds a third of base times height, so the factor is 3 / 3 = 1.
             s.Lathe({{0, 0}, {1, 0}, {0, 3}}, {0, 0, 0}, {0, 1, 0}, 16, 0);
         },
         Polygon(16, 1) * 1.0f, 1e-4f},
        // An L outline: concave, so its caps need real triangulation.
        {"extruded L",
         [](HardSurface& s) {
             // The outline covers 2 * 1 + 1 * 2 = 4, and the depth of 0.5 makes the volume 2.
             s.Extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 0.5f, {0, 0, 0},
                       glm::quat(1, 0, 0, 0), 0);
         },
         4.0f * 0.5f, 1e-4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HardSurface s;
        c.add(s);
        Mesh mesh = s.Build({{0.5f, 0.5f, 0.5f, 1}});
        // Closedness is checked before the volume because a signed volume does not depend on
        // position only when the surface has no holes.
        EXPECT_TRUE(mesh.IsClosed());
        EXPECT_NEAR(mesh.SignedVolume(), c.volume, c.tolerance);
        // Flat shading: each corner carries its own triangle's normal.
        for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
            auto a = mesh.indices[t * 3], b = mesh.indices[t * 3 + 1], cc = mesh.indices[t * 3 + 2];
            glm::vec3 face = glm::normalize(
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[cc] - mesh.positions[a]));
            ASSERT_NEAR(glm::dot(face, mesh.normals[a]), 1.0f, 1e-4f);
        }
    }
}

TEST(HardSurfaceTest, PartsKeepTheirColourAndJoint) {
    HardSurface s;
    // The last two arguments are the palette slot and the joint: slot 1 on joint 3 here, slot 7 on
    // joint 2 below. The checks on front() and back() rely on Build keeping the parts in the order
    // they were added.
    s.Box({0, 0, 0}, {1, 1, 1}, 0, 1, 3);
    s.Cylinder({0, 0, 0}, {0, 1, 0}, 1, 8, 0, 7, 2);
    Mesh mesh = s.Build({{1, 0, 0, 1}, {0, 1, 0, 1}});
    ASSERT_EQ(mesh.joints.size(), mesh.VertexCount());
    EXPECT_EQ(mesh.colours.front(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(mesh.joints.front(), glm::u8vec4(3, 0, 0, 0));
    EXPECT_EQ(mesh.colours.back(), glm::vec4(1, 0, 1, 1));  // slot 7 is not in the palette
    EXPECT_EQ(mesh.joints.back(), glm::u8vec4(2, 0, 0, 0));
    EXPECT_EQ(mesh.weights.back(), glm::vec4(1, 0, 0, 0));
}

}  // namespace
