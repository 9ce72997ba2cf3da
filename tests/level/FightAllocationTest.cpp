// A level's fight, once under way, touches no heap: the hero among the enemies with its gun's trigger
// held, the soldiers chasing and shooting, everyone kept alive (the situation the frame benchmarks
// time, bench/game/UnderFire), over the same ten seconds of play the benchmark counts.

#include <gtest/gtest.h>

#include <string>

#include "game/UnderFire.h"
#include "support/CountingAllocator.h"

using namespace ib;

namespace {

constexpr int kFrames = 600;

class FightAllocation : public testing::TestWithParam<int> {};

TEST_P(FightAllocation, SteadyPlayAllocatesNothing) {
    bench::UnderFire level(GetParam(), IB_BUILD_ASSETS_DIR);  // warmed up: pools and scratch at size
    ASSERT_EQ(level.error(), "");
    long allocations = 0;
    float damage = 0;
    {
        test::AllocationCount count;
        for (int i = 0; i < kFrames; ++i) {
            level.Frame();
            damage += level.HeroDamage();
        }
        allocations = count.sofar();
    }
    EXPECT_EQ(allocations, 0) << "in " << kFrames << " frames of the fight";
    if (level.soldiers() > 0) {
        EXPECT_GT(damage, 0) << "the soldiers' shots really landed";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FightAllocation, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
