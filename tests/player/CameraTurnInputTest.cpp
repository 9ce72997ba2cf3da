/*
 * Runs FrameTurn over a table of drags, stick positions and settings, and compares the turn on
 * both axes.
 */
#include <gtest/gtest.h>

#include "player/CameraTurnInput.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

TEST(CameraTurnInput, TheFramesTurnComesFromTheDragAndTheStickBeyondItsRest) {
    test::TestWorld t;
    CameraTurnInput& turn = t.Create("Player").AddComponent<CameraTurnInput>();
    // One component serves all rows, so each row writes both settings anew.
    struct Case {
        const char* name;
        Vec2 drag, stick;
        float speed;
        bool invert;
        Vec2 expected;
    } cases[] = {
        {"still", {0, 0}, {0, 0}, 1, false, {0, 0}},
        {"drag right", {100, 0}, {0, 0}, 1, false, {14, 0}},
        {"drag up, inverted", {0, 50}, {0, 0}, 1, true, {0, -7}},
        {"stick at rest", {0, 0}, {0.15f, -0.1f}, 1, false, {0, 0}},
        {"stick full right for a second", {0, 0}, {1, 0}, 1, false, {150, 0}},
        {"half speed", {100, 0}, {0, 0}, 0.5f, false, {7, 0}},
        {"broken speed reads as 1", {100, 0}, {0, 0}, -3, false, {14, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turn.turnSpeed = c.speed;
        turn.invertY = c.invert;
        // With a frame time of 1 s a full stick gives its whole rate, 150. A drag counts 0.14 per
        // unit, so 100 gives 14, or 7 at half speed.
        const Vec2 got = turn.FrameTurn(c.drag, c.stick, 1.0f);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    }
}

}  // namespace
}  // namespace ib
