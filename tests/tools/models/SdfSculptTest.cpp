/*
 * Checks signed distances and colours of sculpted shapes at points where the answer can be worked
 * out by hand. Single brushes are measured first, then brushes combined in a SdfSculpt by smooth
 * union and carving, and last the colour blend and the paint brushes. Distances are negative
 * inside a shape, zero on its surface and positive outside.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "SdfBrush.h"
#include "SdfSculpt.h"

using namespace ib::models;

namespace {

struct BrushCase {
    std::string name;
    SdfBrush brush;
    glm::vec3 point;
    float distance;
};

// Carries the x axis onto y, so a shape that is long along x is measured along y in the turned
// cases: half length 2 and a point at y = 3 leave a distance of 1.
const glm::quat kQuarterTurnZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));

TEST(SdfBrushTest, DistancesAtKnownPoints) {
    // The rounding stays within the box's half size: at (2, 2, 2) the core ends at 0.75, leaving
    // 1.25 on each axis, so the distance is 2.165 - 0.25 = 1.915. The cone's ends are rounded by
    // their own radius, so one unit past the narrow end gives 1 - 0.25 = 0.75.
    const std::vector<BrushCase> cases{
        {"sphere outside", SdfBrush::Sphere({0, 0, 0}, 1), {2, 0, 0}, 1},
        {"sphere centre", SdfBrush::Sphere({1, 1, 1}, 1), {1, 1, 1}, -1},
        {"ellipsoid long axis", SdfBrush::Ellipsoid({0, 0, 0}, {2, 1, 1}), {3, 0, 0}, 1},
        {"ellipsoid short axis", SdfBrush::Ellipsoid({0, 0, 0}, {2, 1, 1}), {0, 2, 0}, 1},
        {"ellipsoid turned", SdfBrush::Ellipsoid({0, 0, 0}, {2, 1, 1}, kQuarterTurnZ), {0, 3, 0}, 1},
        {"capsule side", SdfBrush::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), {1, 1, 0}, 0.5f},
        {"capsule beyond end", SdfBrush::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), {0, 3, 0}, 0.5f},
        {"capsule on axis", SdfBrush::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), {0, 1, 0}, -0.5f},
        {"box face", SdfBrush::RoundedBox({0, 0, 0}, {1, 1, 1}, 0.25f), {2, 0, 0}, 1},
        {"box centre", SdfBrush::RoundedBox({0, 0, 0}, {1, 1, 1}, 0.25f), {0, 0, 0}, -1},
        {"box rounded corner",
         SdfBrush::RoundedBox({0, 0, 0}, {1, 1, 1}, 0.25f),
         {2, 2, 2},
         glm::length(glm::vec3(1.25f)) - 0.25f},
        {"box turned", SdfBrush::RoundedBox({0, 0, 0}, {2, 0.5f, 0.5f}, 0, kQuarterTurnZ), {0, 3, 0}, 1},
        {"cone past wide end", SdfBrush::Cone({0, 0, 0}, {0, 2, 0}, 0.5f, 0.25f), {0, -1, 0}, 0.5f},
        {"cone past narrow end", SdfBrush::Cone({0, 0, 0}, {0, 2, 0}, 0.5f, 0.25f), {0, 3, 0}, 0.75f},
        {"cone inside", SdfBrush::Cone({0, 0, 0}, {0, 2, 0}, 0.5f, 0.5f), {0, 1, 0}, -0.5f},
        {"torus in tube", SdfBrush::Torus({0, 0, 0}, 1, 0.25f), {1, 0, 0}, -0.25f},
        {"torus hole", SdfBrush::Torus({0, 0, 0}, 1, 0.25f), {0, 0, 0}, 0.75f},
        {"torus turned", SdfBrush::Torus({0, 0, 0}, 1, 0.25f, kQuarterTurnZ), {0, 1, 0}, -0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.brush.Distance(c.point), c.distance, 1e-4f);
        glm::vec3 lo, hi;
        c.brush.Bounds(lo, hi);
        // A point inside the shape or on its surface must also lie inside the bounds. A point
        // outside may fall on either side of them, so it is not checked.
        if (c.distance <= 0) {
            EXPECT_TRUE(glm::all(glm::lessThanEqual(lo, c.point)) &&
                        glm::all(glm::lessThanEqual(c.point, hi)));
        }
    }
}

struct BlendCase {
    std::string name;
    std::vector<SdfBrush> brushes;
    glm::vec3 point;
    float distance;
};

TEST(SdfSculptTest, BlendsAtKnownPoints) {
    // Carving keeps the larger of the body's distance and the cutter's negated one. At the centre
    // that is max(-1, 0.5) = 0.5, which is empty space; at x = 0.8 it is max(-0.2, -0.3) = -0.2,
    // still solid. A smooth blend differs from the sharp one only where the two distances are
    // close, by at most k/4.
    const std::vector<BlendCase> cases{
        // Two unit spheres touching at the origin: the smooth union fills the crease by k/4.
        {"smooth union fills the seam",
         {SdfBrush::Sphere({-1, 0, 0}, 1), SdfBrush::Sphere({1, 0, 0}, 1).Smooth(0.5f)},
         {0, 0, 0},
         -0.125f},
        {"union far from the seam is the nearer shape",
         {SdfBrush::Sphere({-3, 0, 0}, 1), SdfBrush::Sphere({3, 0, 0}, 1).Smooth(0.1f)},
         {3, 0, 0},
         -1},
        {"subtraction hollows the centre",
         {SdfBrush::Sphere({0, 0, 0}, 1), SdfBrush::Sphere({0, 0, 0}, 0.5f).Smooth(0.001f).Carve()},
         {0, 0, 0},
         0.5f},
        {"subtraction leaves the shell",
         {SdfBrush::Sphere({0, 0, 0}, 1), SdfBrush::Sphere({0, 0, 0}, 0.5f).Smooth(0.001f).Carve()},
         {0.8f, 0, 0},
         -0.2f},
        // Where the shape and the cutter are equally deep the smooth subtraction adds k/4.
        {"smooth subtraction rounds the cut edge",
         {SdfBrush::Sphere({0, 0, 0}, 1), SdfBrush::Sphere({2, 0, 0}, 1).Smooth(0.4f).Carve()},
         {1, 0, 0},
         0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SdfSculpt sculpt;
        // Brushes go in in list order, the body ahead of the brush that cuts it.
        for (const auto& b : c.brushes) sculpt.Add(b);
        EXPECT_NEAR(sculpt.Distance(c.point), c.distance, 1e-4f);
    }
}

TEST(SdfSculptTest, ColourFollowsTheBrushesAndPaintLeavesTheShape) {
    const Palette palette{{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
    SdfSculpt sculpt;
    sculpt.Add(SdfBrush::Sphere({-1, 0, 0}, 1)).Colour(0);
    // Both spheres pass through the origin, so neither is nearer there and the blend of 0.2 mixes
    // them equally.
    sculpt.Add(SdfBrush::Sphere({1, 0, 0}, 1)).Colour(1).Smooth(0.2f);
    // Measured before the paint is added, at a point the paint covers: (1.9, 0, 0) lies 0.1 from
    // the paint sphere's centre, inside its radius of 0.3. The later comparison is exact, because
    // paint must not touch the distance at all.
    const float before = sculpt.Distance({1.9f, 0, 0});
    sculpt.Paint(SdfBrush::Sphere({2, 0, 0}, 0.3f)).Colour(2).Smooth(0.01f);

    EXPECT_EQ(sculpt.Colour({-1.9f, 0, 0}, palette), palette[0]);
    // Here the point is about 1.35 from the paint's centre and well away from the seam, so the
    // second brush's colour must come back unmixed.
    EXPECT_EQ(sculpt.Colour({1, 0.9f, 0}, palette), palette[1]);
    EXPECT_NEAR(sculpt.Colour({0, 0, 0}, palette).r, 0.5f, 1e-4f);  // the seam is half of each
    EXPECT_EQ(sculpt.Colour({1.9f, 0, 0}, palette), palette[2]);
    EXPECT_EQ(sculpt.Distance({1.9f, 0, 0}), before);
    // A slot the palette lacks shows as magenta instead of reading past the palette.
    EXPECT_EQ(sculpt.Colour({-1.9f, 0, 0}, Palette{}), glm::vec4(1, 0, 1, 1));
}

}  // namespace
