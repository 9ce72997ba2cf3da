// The colour conventions the lit shader shares: display ↔ linear, and the filmic tone curve.
#include <gtest/gtest.h>

#include "platform/render/ColorSpace.h"

using namespace ib;

namespace {

TEST(ColorSpace, DisplayAndLinearMeetAtKnownValues) {
    struct Case {
        float display, linear;
    };
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{0.5f, 0.2140f}, Case{0.4613f, 0.18f}, Case{0.02f, 0.001548f}}) {
        SCOPED_TRACE(c.display);
        EXPECT_NEAR(ColorSpace::ToLinear(c.display), c.linear, 2e-4);
        EXPECT_NEAR(ColorSpace::ToDisplay(c.linear), c.display, 2e-4);
    }
    EXPECT_FLOAT_EQ(ColorSpace::ToDisplay(3), 1) << "clamped";
    EXPECT_FLOAT_EQ(ColorSpace::ToLinear(-1), 0) << "clamped";
}

TEST(ColorSpace, TheToneCurveKeepsBlackDeepensShadowsAndRollsHighlightsOff) {
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{0, 0}, Case{0.18f, 0.267f}, Case{1, 0.804f}, Case{4, 0.973f}, Case{100, 1}}) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(ColorSpace::Filmic(c.in), c.out, 2e-3);
    }
    // Rising all the way, so brighter light never shows darker.
    float last = -1;
    for (float x = 0; x < 20; x += 0.01f) {
        const float y = ColorSpace::Filmic(x);
        ASSERT_GT(y, last) << x;
        ASSERT_LE(y, 1) << x;
        last = y;
        if (y == 1) break;
    }
    // Mid grey lit by the sun shows as about 55% of the display's white.
    EXPECT_NEAR(ColorSpace::Present(0.18f), 0.553f, 3e-3);
}

}  // namespace
