/*
 * Checks a component that picks a random point on a flat disc around its object once a second, and
 * what the editor draws for it. The owner stands off the origin and is tilted, so a point or mesh
 * that wrongly followed its rotation would show up. Drawing tests first step 1.5 s, past the first
 * pick, and then collect the calls in a sink.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Gizmos.h"
#include "platform/device/Random.h"
#include "support/TestWorld.h"
#include "util/RandomPosition.h"

using namespace ib;

namespace {

class RandomPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        Random::SetSeed(7);
        owner.transform().SetPosition(center);
        owner.transform().SetEulerAngles(Vec3(20, 45, 0));
        picker = &owner.AddComponent<RandomPosition>();
        picker->radius = 4;
    }
    void TearDown() override { Gizmos::SetEnabled(false); }

    test::TestWorld t;
    const Vec3 center{5, 2, -3};
    Entity& owner = t.Create("Spawner");
    RandomPosition* picker = nullptr;
};

TEST_F(RandomPlacement, PicksOnceASecondOnTheDiscAroundTheObjectAfterTheFirstSecond) {
    t.Step(0.25, 3);
    EXPECT_EQ(picker->pos, Vec3(0, 0, 0)) << "no pick during the first second";

    float farthest = 0;
    int changes = 0;
    Vec3 last = picker->pos;
    // Starting at 0.75 s, each round of four quarter seconds crosses exactly one whole second, so
    // it must see one new point.
    for (int second = 0; second < 40; ++second) {
        t.Step(0.25, 4);
        const Vec3 p = picker->pos;
        // The owner is pitched by 20 degrees, yet the points keep its height: the disc stays
        // level.
        EXPECT_FLOAT_EQ(p.y, center.y);
        const float d = std::hypot(p.x - center.x, p.z - center.z);
        EXPECT_LE(d, picker->radius + 1e-4f);
        farthest = std::max(farthest, d);
        changes += p != last;
        last = p;
    }
    EXPECT_EQ(changes, 40) << "a new point every second";
    EXPECT_GT(farthest, picker->radius / 2) << "the radius scales the disc";
}

TEST_F(RandomPlacement, EditorDrawsThePointTheMeshUnrotatedAtTenTimesAndALineToThePoint) {
    picker->meshDraw = "box";
    t.Step(0.5, 3);
    Gizmos::SetEnabled(true);
    Gizmos sink;
    Gizmos::DrawWorld(t.world, sink);
    // The order of the calls matters here: sphere, mesh, then line, read by index below.
    ASSERT_EQ(sink.calls().size(), 3u);
    const Gizmos::Call& sphere = sink.calls()[0];
    EXPECT_EQ(sphere.shape, Gizmos::Shape::WireSphere);
    EXPECT_EQ(sphere.a, picker->pos);
    EXPECT_FLOAT_EQ(sphere.radius, 1);
    const Gizmos::Call& mesh = sink.calls()[1];
    EXPECT_EQ(mesh.shape, Gizmos::Shape::WireMesh);
    EXPECT_EQ(mesh.a, center);
    // This is the identity (w comes first), although the owner itself is turned by (20, 45, 0).
    EXPECT_EQ(mesh.rotation, Quat(1, 0, 0, 0));
    EXPECT_EQ(mesh.scale, Vec3(10));
    EXPECT_GT(mesh.indexCount, 0u);
    const Gizmos::Call& line = sink.calls()[2];
    EXPECT_EQ(line.shape, Gizmos::Shape::Line);
    EXPECT_EQ(line.a, center);
    EXPECT_EQ(line.b, picker->pos);
}

TEST_F(RandomPlacement, UnknownMeshIsLeftOutWithOneWarning) {
    picker->meshDraw = "teapot";
    t.Step(0.5, 3);
    Gizmos::SetEnabled(true);
    Gizmos sink;
    for (int pass = 0; pass < 3; ++pass) {
        Gizmos::DrawWorld(t.world, sink);
        // The sink is reused, so a count that stays at two also shows that a pass does not pile up
        // on the one before.
        ASSERT_EQ(sink.calls().size(), 2u);
        EXPECT_EQ(sink.calls()[0].shape, Gizmos::Shape::WireSphere);
        EXPECT_EQ(sink.calls()[1].shape, Gizmos::Shape::Line);
    }
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 1u);
}

}  // namespace
