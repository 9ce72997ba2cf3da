#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"

using namespace ib;
using namespace std::chrono_literals;

namespace {

// Frames presented on time are spaced one period of the cap apart; a cap change changes the spacing.
TEST(FramePacer, TheCapSetsTheSpacingOfFrames) {
    struct Case {
        int fps;
        std::chrono::microseconds period;
    } cases[] = {{30, 33333us}, {60, 16667us}, {0, 0us}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        FramePacer pacer;
        auto now = FramePacer::Clock::time_point{} + 10s;
        pacer.Next(now, c.fps);  // the first frame starts the schedule
        auto first = pacer.Next(now, c.fps);
        for (int i = 0; i < 5; ++i) now = pacer.Next(now, c.fps);  // each frame on time
        const auto spacing = std::chrono::duration_cast<std::chrono::microseconds>(now - first) / 5;
        EXPECT_NEAR(static_cast<double>(spacing.count()), static_cast<double>(c.period.count()), 2.0);
    }
}

TEST(FramePacer, ALateFrameStartsTheScheduleAgainInsteadOfRushing) {
    FramePacer pacer;
    auto now = FramePacer::Clock::time_point{} + 10s;
    pacer.Next(now, 60);
    now += 100ms;  // a long hitch
    const auto next = pacer.Next(now, 60);
    EXPECT_EQ(next, now) << "the late frame goes at once";
    EXPECT_NEAR(std::chrono::duration<double>(pacer.Next(next, 60) - next).count(), 1.0 / 60, 1e-6)
        << "and the next one a period later, not at once to catch up";
}

}  // namespace
