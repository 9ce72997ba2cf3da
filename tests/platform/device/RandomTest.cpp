/*
 * Checks the seeded random source: equal seeds repeat a mixed run of draws, and large samples keep
 * their bounds and an even spread. The generator's state is shared by the whole program, so each
 * test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/device/Random.h"

using namespace ib;

namespace {

std::vector<float> Draws(uint64_t seed) {
    Random::SetSeed(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Value());
        out.push_back(Random::Range(-3.0f, 3.0f));
        Vec2 p = Random::InsideUnitCircle();
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

TEST(Random, SameSeedSameDrawsOtherSeedOtherDraws) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
    // Fixed for all time: recorded runs replay only if a seed keeps its draws.
    Random::SetSeed(1);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 100));
    EXPECT_EQ(first, (std::vector<int>{28, 62, 30, 46, 84}));
}

TEST(Random, PointsStayInsideTheDiscAndFillItEvenly) {
    Random::SetSeed(7);
    const int n = 20000;
    int inner = 0, quadrant = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        if (glm::dot(p, p) < 0.25f) ++inner;  // radius 0.5 holds a quarter of the area
        if (p.x > 0 && p.y > 0) ++quadrant;
    }
    // With 20,000 points chance alone moves the share by about 0.003, so 0.02 leaves wide room;
    // picking the radius evenly would give 0.5 here.
    EXPECT_NEAR(inner / double(n), 0.25, 0.02);
    EXPECT_NEAR(quadrant / double(n), 0.25, 0.02);
}

TEST(Random, RangesKeepTheirBounds) {
    Random::SetSeed(3);
    std::vector<int> hits(5, 0);
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++hits[v + 2];
        float f = Random::Range(4.0f, 1.0f);  // either order
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 4.0f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // This span, 2^32 - 1, does not fit an int, so max - min computed in int would overflow.
        int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    // Five values share 2000 draws, about 400 each.
    for (int h : hits) EXPECT_GT(h, 300);  // every value of [min, max) comes up
    // An empty or reversed integer range gives its first bound, unlike the float one, which takes
    // either order.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -1), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
