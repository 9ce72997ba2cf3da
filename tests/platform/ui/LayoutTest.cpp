/*
 * Checks where UI rectangles land: computed from a given parent, scaled by the canvas to the
 * screen size, and nested inside safe insets. The first test calls ComputeRect on a lone entity,
 * while the nested ones build a tree through UiFixture and query ScreenRectOf. Screen size and
 * insets are static state shared between tests, so a test that changes them must restore them, by
 * hand or through the fixture's destructor.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace ib;

namespace {

struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect want;
};

TEST(UiRectLayout, ComputesRectFromAnchorsPivotSizeAndPosition) {
    const Rect parent{{100, 50}, {500, 250}};  // 400 × 200
    // The size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus
    // anchoredPosition. With 10 px margins the width is 400 - 20 = 380, centred on x = 300, so it
    // runs from 110 to 490. At the top right the pivot lands on (500 - 2, 250 - 3) = (498, 247),
    // and the 30 × 10 rect extends left and down from it.
    const LayoutCase cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 40},
         {0, 0},
         {{250, 130}, {350, 170}}},
        {"bottom-left, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {5, 6}, {{105, 56}, {115, 76}}},
        {"top-right corner, pivot at its own top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {30, 10},
         {-2, -3},
         {{468, 237}, {498, 247}}},
        {"stretch to fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, parent},
        {"stretch with 10 px margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {{110, 60}, {490, 240}}},
        {"stretch across the width, fixed height at the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 0},
         {{100, 50}, {500, 80}}},
    };
    for (const LayoutCase& c : cases) {
        Entity e("E");
        auto& r = e.AddComponent<UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.sizeDelta = c.sizeDelta;
        r.anchoredPosition = c.anchoredPosition;
        Rect got = r.ComputeRect(parent);
        EXPECT_EQ(got, c.want) << c.what << ": got " << got.min.x << "," << got.min.y << " – " << got.max.x
                               << "," << got.max.y;
    }
}

TEST(CanvasScale, FollowsTheScreenByTheChosenMatch) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // Match 0 follows the width alone, 1920 / 1280 = 1.5, and match 1 the height alone. At 0.5 the
    // ratios 2 and 1 give sqrt(2 × 1), not their average 1.5.
    const Case cases[] = {
        {1280, 720, 1, 1},    {2560, 1440, 1, 2},
        {1920, 720, 1, 1},                                     // wider screen: height decides
        {1920, 720, 0, 1.5f}, {2560, 720, 0.5f, 1.41421356f},  // geometric blend of 2 and 1
    };
    Canvas canvas;  // reference 1280 × 720
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST(CanvasScale, NestedElementsLandOnTheScaledScreen) {
    test::UiFixture f;
    // Must come after the fixture, whose constructor sets 1280 × 720.
    Screen::SetSize(2560, 1440);
    Entity& panel = f.Place("Panel", f.canvasEntity, 100, 100, 300, 200);
    Entity& bare = f.t.Create("Bare", &panel);  // no UiRect: fills its parent
    Entity& icon = f.Place("Icon", bare, 10, 10, 20, 30);
    // Icon starts at 100 + 10 = 110 reference pixels on both axes, and the scale of 2 doubles its
    // 20 × 30 size too.
    EXPECT_EQ(UiRect::ScreenRectOf(icon), (Rect{{220, 220}, {240, 260}}));
    Entity& loose = f.t.Create("NoCanvas");
    EXPECT_FALSE(UiRect::ScreenRectOf(loose).Contains({0, 0}));
}

// A canvas's whole-screen panel covers the notch, but what sits on it stays inside the safe area,
// down to a grandchild anchored in a corner.
TEST(CanvasSafeArea, AWholeScreenPanelCoversTheNotchAndItsChildrenStayClearOfIt) {
    test::UiFixture f;
    // Leaves a safe area of x 88 to 1220 and y 42 to 710. The fixture's destructor restores only
    // the screen size, so the insets are cleared at the end of the test.
    Screen::SetSafeInsets({88, 60, 10, 42});  // left, right, top, bottom
    Entity& panel = f.t.Create("Panel", &f.canvasEntity);
    auto& whole = panel.AddComponent<UiRect>();
    whole.anchorMin = {0, 0};
    whole.anchorMax = {1, 1};
    whole.sizeDelta = {0, 0};
    whole.ignoreSafeArea = true;
    Entity& corner = f.Place("Corner", panel, 0, 0, 50, 40);
    Entity& bare = f.t.Create("Bare", &panel);  // no rect: fills the panel's safe part
    Entity& top = f.Place("Top", bare, 0, 0, 10, 10);
    // Place anchored it bottom-left; moving both anchors and the pivot to the top right keeps the
    // 10 × 10 size and puts its corner at (1220, 710).
    top.GetComponent<UiRect>()->anchorMin = top.GetComponent<UiRect>()->anchorMax = {1, 1};
    top.GetComponent<UiRect>()->pivot = {1, 1};
    Entity& dim = f.t.Create("Dim", &panel);  // a backing of the panel's own: the notch too
    auto& dimRect = dim.AddComponent<UiRect>();
    dimRect.anchorMin = {0, 0};
    dimRect.anchorMax = {1, 1};
    dimRect.sizeDelta = {0, 0};
    dimRect.ignoreSafeArea = true;
    Entity& onDim = f.Place("OnDim", dim, 0, 0, 50, 40);
    Entity& plain = f.Place("Plain", f.canvasEntity, 0, 0, 50, 40);  // a canvas child as before
    EXPECT_EQ(UiRect::ScreenRectOf(panel), (Rect{{0, 0}, {1280, 720}}));
    EXPECT_EQ(UiRect::ScreenRectOf(corner), (Rect{{88, 42}, {138, 82}}));
    EXPECT_EQ(UiRect::ScreenRectOf(top), (Rect{{1210, 700}, {1220, 710}}));
    // The same rect as Corner: the insets count once, whether the parent is the canvas or a panel
    // that ignores them.
    EXPECT_EQ(UiRect::ScreenRectOf(plain), (Rect{{88, 42}, {138, 82}}));
    EXPECT_EQ(UiRect::ScreenRectOf(dim), (Rect{{0, 0}, {1280, 720}}));
    EXPECT_EQ(UiRect::ScreenRectOf(onDim), (Rect{{88, 42}, {138, 82}}));
    Screen::SetSafeInsets({});
}

}  // namespace
