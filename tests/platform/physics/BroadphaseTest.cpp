// The broadphase keeps a walking (kinematic) body in its tree box for several steps: a box reaching
// ahead of the body means the body is re-inserted now and then, not on every step, while simulated
// bodies keep tight boxes; and the pairs it finds still start and end with the bodies' real bounds.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorld.h"

using namespace ib;
using namespace ib::test;

namespace {
constexpr double kStep = 0.02;  // one physics step a frame

TEST(Broadphase, AWalkingBodyIsReinsertedEveryFewStepsNotEveryStep) {
    struct Pace {
        float speed;    // [m/s]
        double atMost;  // share of steps with a re-insert
    };
    // A soldier's walk and run, and a sprint; a body's box is 1 m wide, so it reaches 0.5 m ahead.
    for (const Pace pace : {Pace{1.5f, 0.1}, Pace{4, 0.2}, Pace{8, 0.35}}) {
        TestWorld t;
        MakeBox(t, "Ground", Vec3(0, -1, 0), Vec3(200, 1, 200));
        Entity& walker = MakeBox(t, "Walker", Vec3(0, 0.5f, 0), Vec3(1), Body::Kinematic);
        for (int i = 1; i <= 120; ++i) {
            walker.transform().SetPosition(Vec3(pace.speed * static_cast<float>(i * kStep), 0.5f, 0));
            t.Step(kStep);
        }
        const PhysicsWorld::PairStats s = PhysicsWorld::Of(t.world).pairStats();
        EXPECT_EQ(s.boundsMoves, 120u);
        EXPECT_LE(static_cast<double>(s.boundsReinserts), pace.atMost * static_cast<double>(s.boundsMoves))
            << pace.speed << " m/s: " << s.boundsReinserts << " of " << s.boundsMoves;
        EXPECT_EQ(t.Errors(), 0u);
    }
}

TEST(Broadphase, ASimulatedBodyKeepsATightBox) {
    // A falling crate's box does not reach ahead: in a pile, reaching boxes would meet every
    // neighbour's. Nearly every step re-inserts it (the first, slow ones stay in the box's margin).
    TestWorld t;
    Entity& crate = MakeBox(t, "Crate", Vec3(0, 50, 0), Vec3(1), Body::Dynamic, false, true);
    t.Step(kStep, 60);
    const PhysicsWorld::PairStats s = PhysicsWorld::Of(t.world).pairStats();
    EXPECT_LT(crate.transform().position().y, 45.f);
    EXPECT_GE(s.boundsMoves, 59u);
    EXPECT_GE(static_cast<double>(s.boundsReinserts), 0.8 * static_cast<double>(s.boundsMoves))
        << s.boundsReinserts << " of " << s.boundsMoves;
    EXPECT_EQ(t.Errors(), 0u);
}

TEST(Broadphase, PairsFollowTheRealBoundsNotTheTreeBoxes) {
    TestWorld t;
    Entity& still = MakeBox(t, "Still", Vec3(0), Vec3(1), Body::Kinematic, true);
    auto& heard = still.AddComponent<HookRecorder>();
    Entity& walker = MakeBox(t, "Walker", Vec3(-3, 0, 0), Vec3(1), Body::Kinematic);
    // Walks towards the sensor at 3 m/s: its tree box reaches ahead of it, but the pair starts only
    // when the boxes themselves touch (at x = -1) and ends as soon as they part (at x = 1).
    int enteredAt = -1, exitedAt = -1;
    for (int i = 1; i <= 120; ++i) {
        walker.transform().SetPosition(Vec3(-3 + 0.06f * static_cast<float>(i), 0, 0));
        t.Step(kStep);
        if (heard.enters == 1 && enteredAt < 0) enteredAt = i;
        if (heard.exits == 1 && exitedAt < 0) exitedAt = i;
    }
    // x = -3 + 0.06 i: touching from i = 34 (x = -0.96), apart from i = 67 (x = 1.02).
    EXPECT_EQ(enteredAt, 34);
    EXPECT_EQ(exitedAt, 67);
    EXPECT_EQ(heard.enters, 1);
    EXPECT_EQ(heard.exits, 1);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
