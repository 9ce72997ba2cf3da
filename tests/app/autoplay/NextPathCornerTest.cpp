// The autoplayer walks on along a path it found a moment ago, never back to where it stood then.

#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/NextPathCorner.h"

using namespace ib;

namespace {

// Runs one L-shaped path against a table of hero positions, then checks the fallback to the goal
// when the path has no corner left to head for.
TEST(NextPathCorner, HeadsForTheNextCornerNotBackToThePathsStart) {
    const Vec3 start(0, 0, 0), bend(0, 0, 5), end(5, 1, 5);
    const std::vector<Vec3> path{start, bend, end};
    struct Case {
        const char* where;
        Vec3 hero, want;
    };
    // The hero need not stand exactly on a corner to have reached it: (0.2, 0, 4.8) is about 0.28
    // short of the bend, yet the end is already wanted.
    const Case cases[] = {
        {"at the start", start, bend},
        {"a step past the start (the start is behind)", {0, 0, 0.8f}, bend},
        {"on the bend", {0.2f, 0, 4.8f}, end},
        {"past the bend (the bend is behind)", {1.5f, 0.2f, 5.1f}, end},
        {"beside the first leg, off the path", {-2, 0, 3}, bend},
        {"at the end", end, end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(NextPathCorner(path, c.hero, end), c.want);
    }
    // Lies off the path, so a returned goal cannot be mistaken for a corner.
    const Vec3 goal(9, 0, 9);
    EXPECT_EQ(NextPathCorner({}, start, goal), goal) << "no path: straight at the goal";
    EXPECT_EQ(NextPathCorner({start}, {0, 0, 2}, goal), goal) << "a path of its start alone";
}

}  // namespace
