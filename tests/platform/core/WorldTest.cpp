/*
 * Checks how a world catches up on fixed steps after a very long frame, and which world counts as
 * current while several are destroyed in varying order. The first part reads the clock and a step
 * counter, the second compares the current world with the newest survivor after each destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestWorld.h"

using namespace ib;

namespace {

struct Stepper : Behaviour {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

TEST(FixedSteps, AFrameFarBehindRunsAtMostFiftyStepsAndDropsTheRest) {
    test::TestWorld t;
    auto& s = t.Create("S").AddComponent<Stepper>();
    t.Step(10.0);  // 500 steps due
    EXPECT_EQ(s.steps, 50);
    const Clock& c = t.world.clock();
    EXPECT_GE(c.time - c.fixedTime, -1e-9);
    EXPECT_LT(c.time - c.fixedTime, c.fixedDelta);
    EXPECT_TRUE(t.log.Contains("fixed steps"));
    // Afterwards the steps follow game time again.
    t.Step(0.1);
    // At 500 steps per 10 s, 0.1 s is 5 more, so 50 + 5 = 55; the 450 dropped steps are not made
    // up later.
    EXPECT_EQ(s.steps, 55);
    EXPECT_LT(c.time - c.fixedTime, c.fixedDelta);
}

TEST(CurrentWorld, IsTheNewestLiveWorldWhateverOrderWorldsDieIn) {
    // A world alive outside this test would be current again once the three are gone, so it is the
    // baseline, null or not.
    World* before = World::TryCurrent();
    struct Order {
        const char* name;
        std::vector<int> destroy;  // indices into the three worlds, in the order they die
    };
    for (const Order& order : {Order{"newest first", {2, 1, 0}}, Order{"oldest first", {0, 1, 2}},
                               Order{"middle first", {1, 0, 2}}, Order{"middle last", {0, 2, 1}}}) {
        SCOPED_TRACE(order.name);
        std::vector<std::unique_ptr<World>> worlds;
        for (int i = 0; i < 3; ++i) worlds.push_back(std::make_unique<World>());
        for (int index : order.destroy) {
            worlds[static_cast<size_t>(index)].reset();
            World* newest = before;
            for (auto& w : worlds)
                if (w) newest = w.get();
            EXPECT_EQ(World::TryCurrent(), newest);
        }
    }
    EXPECT_EQ(World::TryCurrent(), before);
}

}  // namespace
