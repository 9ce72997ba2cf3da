/*
 * Lets a bird glide for a simulated minute between the points that a picker on its parent chooses,
 * and checks where it flies and which way it looks. The picker makes a new choice about once a
 * second, so the tests count frames to land just before or just after the first one. The random
 * seed is fixed to make each run repeat the same path.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/Random.h"
#include "support/TestWorld.h"
#include "util/GlideToRandomPosition.h"
#include "util/RandomPosition.h"

using namespace ib;

namespace {

// A bird under its flock's picker: a disc of radius 6 around (10, 5, -4).
class Gliding : public ::testing::Test {
protected:
    void SetUp() override {
        Random::SetSeed(11);
        flock.transform().SetPosition(centre);
        picker = &flock.AddComponent<RandomPosition>();
        picker->radius = 6;
        bird.transform().SetLocalPosition({1, 2, 0});
        glider = &bird.AddComponent<GlideToRandomPosition>();
        glider->speed = 5;
        glider->height = 2;
    }
    // Measured on the ground plane only, since the disc limits x and z while height is checked
    // apart.
    float FromCentre() const {
        const Vec3 p = bird.transform().position();
        return std::hypot(p.x - centre.x, p.z - centre.z);
    }

    test::TestWorld t;
    const Vec3 centre{10, 5, -4};
    Entity& flock = t.Create("Flock");
    Entity& bird = t.Create("Bird", &flock);
    RandomPosition* picker = nullptr;
    GlideToRandomPosition* glider = nullptr;
};

TEST_F(Gliding, HoldsStillUntilTheFirstPickThenWandersOverTheDiscAndNeverLeavesIt) {
    const Vec3 start = bird.transform().position();
    t.Step(0.1, 9);
    EXPECT_EQ(picker->picks, 0);
    EXPECT_EQ(bird.transform().position(), start);

    float travelled = 0;
    Vec3 last = start;
    for (int frame = 0; frame < 600; ++frame) {  // a minute
        t.Step(0.1);
        const Vec3 p = bird.transform().position();
        ASSERT_LE(FromCentre(), picker->radius + 1e-3f) << "frame " << frame;
        // The bird starts at y = 7, its glide height of 2 above the centre, and may stray between
        // 5 and 9 on the way.
        EXPECT_NEAR(p.y, centre.y + 2, 2.0f);
        travelled += glm::length(p - last);
        last = p;
    }
    EXPECT_GE(picker->picks, 59);
    EXPECT_GT(travelled, 60.0f) << "it keeps moving to new spots";
    EXPECT_NEAR(last.y, centre.y + glider->height, 1e-3f);
}

TEST_F(Gliding, FacesTheWayItGlides) {
    t.Step(0.1, 11);  // just after the first pick
    const Vec3 before = bird.transform().position();
    t.Step(0.1);
    const Vec3 way = bird.transform().position() - before;
    // A bird that hardly moved would have no clear direction to compare.
    ASSERT_GT(glm::length(way), 0.1f);
    const Vec3 facing = bird.transform().forward();
    // A dot product of 0.99 allows about 8 degrees between the flat direction of travel and the
    // facing.
    EXPECT_GT(glm::dot(glm::normalize(Vec3(way.x, 0, way.z)), facing), 0.99f);
}

}  // namespace
