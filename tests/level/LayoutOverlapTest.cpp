// The screens hold together at 16:9, 19.5:9 and 4:3, with a phone's safe areas and in large-text
// mode: no two pieces of a dialog overlap, a dialog stays clear of the title behind it and on the
// screen, and the tutorial's hints overlap neither each other nor the controls nor the cards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRect.h"

using namespace ib;

namespace {

// One screen to lay everything out on: its size in pixels, the margins that the device keeps for
// itself, and the factor on the text, where 1 is the normal size.
struct Shape {
    const char* name;
    int width, height;
    SafeInsets insets;
    float textScale;
};

// The names end up in the test names, which GoogleTest allows only letters, digits and
// underscores, hence 19_5x9. They must also differ from one another.
const Shape kShapes[] = {
    {"16x9", 1280, 720, {}, 1},
    {"19_5x9", 1560, 720, {}, 1},
    {"4x3", 960, 720, {}, 1},
    {"Phone", 1560, 720, {88, 88, 0, 42}, 1},
    {"LargeText4x3", 960, 720, {}, 1.5f},
    {"PhoneLargeText", 1560, 720, {88, 88, 0, 42}, 1.5f},
};

// Cuts the coordinates to whole pixels, so in a failure message two rects may seem to touch while
// they differ by a fraction.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + ")-(" +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + ")";
}

// Two rects overlap only if they do so on both axes, and by more than the slack. Spans of 0 to 100
// and 100 to 200 pass as apart, since 100 is not below 99.5; were the second to start at 99, they
// would overlap.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;  // touching edges are fine
    return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
           b.min.y < a.max.y - kSlack;
}

class LayoutOverlap : public test::SceneFixture, public testing::WithParamInterface<Shape> {
protected:
    // The size, insets and text scale are set before a test loads its scene, so the layout is made
    // for this shape from its first frame.
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::SetSize(GetParam().width, GetParam().height);
        Screen::SetSafeInsets(GetParam().insets);
        UiPainter::SetTextScale(GetParam().textScale);
    }
    // These settings are static and would carry over into later tests in the same process, so each
    // goes back to its default.
    void TearDown() override {
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::SetSafeInsets({});
        UiPainter::SetTextScale(1);
    }
    Rect R(const std::string& path) { return UiRect::ScreenRectOf(E(path)); }
    // The pieces of a panel: its active children with a rect of their own, but its backing box.
    std::vector<std::string> Pieces(const std::string& panel) {
        std::vector<std::string> out;
        // Looks at direct children only. The backing box is left out because the other pieces lie
        // on top of it and would all count as overlapping.
        for (Entity* child : E(panel).children())
            if (child->activeSelf() && child->name() != "Box" && child->GetComponent<UiRect>())
                out.push_back(panel + "/" + child->name());
        return out;
    }
    // Takes each pair once and never a path with itself: three paths give three comparisons. An
    // empty list or a single path passes without a check.
    void ExpectApart(const std::vector<std::string>& paths) {
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_FALSE(Overlap(R(paths[i]), R(paths[j])))
                    << paths[i] << " " << Describe(R(paths[i])) << " overlaps " << paths[j] << " "
                    << Describe(R(paths[j]));
    }
    void ExpectOnScreen(const std::vector<std::string>& paths) {
        const SafeInsets& in = Screen::safeInsets();
        // The y axis points up, so the bottom inset raises the minimum and the top inset lowers
        // the maximum. On a width of 1560, insets of 88 at the left and right leave x from 88 to
        // 1472.
        const Rect safe{
            {static_cast<float>(in.left), static_cast<float>(in.bottom)},
            {static_cast<float>(Screen::width() - in.right), static_cast<float>(Screen::height() - in.top)}};
        for (const std::string& p : paths) {
            const Rect r = R(p);
            EXPECT_TRUE(r.min.x >= safe.min.x - 0.5f && r.min.y >= safe.min.y - 0.5f &&
                        r.max.x <= safe.max.x + 0.5f && r.max.y <= safe.max.y + 0.5f)
                << p << " " << Describe(r) << " leaves the safe area " << Describe(safe);
        }
    }
    // A dialog: its pieces apart and on the screen, and each clear of what stays visible behind it.
    void CheckDialog(const std::string& panel, const std::vector<std::string>& behind = {}) {
        SCOPED_TRACE(panel);
        // The panel is opened before its pieces are gathered and measured, and closed again at the
        // end so that it doesn't stay over the next one.
        E(panel).SetActive(true);
        const std::vector<std::string> pieces = Pieces(panel);
        // Without this a panel whose pieces had been renamed or removed would pass, since the
        // loops below would have nothing to compare.
        ASSERT_FALSE(pieces.empty());
        ExpectApart(pieces);
        ExpectOnScreen(pieces);
        for (const std::string& b : behind) {
            // Pieces leaves the box out, so it is held against the background here. A panel
            // without a box is accepted.
            if (auto box = E(panel).FindChild("Box")) {
                EXPECT_FALSE(Overlap(UiRect::ScreenRectOf(*box), R(b))) << panel << "'s box covers " << b;
            }
            for (const std::string& p : pieces) EXPECT_FALSE(Overlap(R(p), R(b))) << p << " covers " << b;
        }
        E(panel).SetActive(false);
    }
    // Checks against a container and not the screen: a row can be well on the screen and still
    // stick out of the box that should hold it. Half a pixel is allowed for rounding.
    void ExpectInside(const std::vector<std::string>& paths, const std::string& box) {
        const Rect b = R(box);
        for (const std::string& p : paths) {
            const Rect r = R(p);
            EXPECT_TRUE(r.min.x >= b.min.x - 0.5f && r.min.y >= b.min.y - 0.5f && r.max.x <= b.max.x + 0.5f &&
                        r.max.y <= b.max.y + 0.5f)
                << p << " " << Describe(r) << " leaves its box " << box << " " << Describe(b);
        }
    }
    void CheckOptions() {
        CheckDialog("/UI/Options");
        // CheckDialog closes what it has checked, so the panel is opened again to measure the rows
        // in it.
        E("/UI/Options").SetActive(true);
        std::vector<std::string> rows = Pieces("/UI/Options/Rows");
        ExpectApart(rows);
        ExpectInside(rows, "/UI/Options/Rows");
        ExpectOnScreen(rows);
        // Rows are first compared with each other as wholes, then the pieces inside each row among
        // themselves. A label running into its own button shows up only in the second check.
        for (const std::string& row : rows) ExpectApart(Pieces(row));
        // The controls page is a child of the options panel, so the panel has to stay open until
        // the page is done. That is why the two are closed in this order, the page first.
        CheckDialog("/UI/Options/Controls");
        E("/UI/Options/Controls").SetActive(true);
        rows = Pieces("/UI/Options/Controls/Rows");
        ExpectApart(rows);
        ExpectInside(rows, "/UI/Options/Controls/Rows");
        ExpectOnScreen(rows);
        for (const std::string& row : rows) ExpectApart(Pieces(row));
        E("/UI/Options/Controls").SetActive(false);
        E("/UI/Options").SetActive(false);
    }
};

TEST_P(LayoutOverlap, TheMenusDialogsHoldTogether) {
    Load("MainMenu");
    t.Step(1.0 / 60);
    // CheckDialog switches only the inner panel, so its parent has to be opened and closed here
    // for the panel to be visible at all.
    E("/UI/Consent").SetActive(true);
    CheckDialog("/UI/Consent/Panel", {"/UI/Title"});
    E("/UI/Consent").SetActive(false);
    CheckDialog("/UI/ExitDialog", {"/UI/Title"});
    CheckDialog("/UI/RatePanel", {"/UI/Title"});
    CheckOptions();
    ExpectApart(
        {"/UI/Title", "/UI/Play", "/UI/OptionsButton", "/UI/MoreGames", "/UI/PrivacyPolicy", "/UI/Exit"});
}

TEST_P(LayoutOverlap, TheLevelsPanelsHintsAndControlsHoldTogether) {
    EnterLevel(1, 1.0 / 60);
    for (const char* panel :
         {"/UI/PausePanel", "/UI/LevelComplete", "/UI/LevelFailed", "/UI/InstructionPanel"})
        CheckDialog(panel);
    CheckOptions();
    // Every hint at once, over the gorilla's controls, with a card shown.
    std::vector<std::string> hints = Pieces("/UI/TutorialHints");
    for (const std::string& h : hints) E(h).SetActive(true);
    // The card takes part in the comparison below as one of the things that a hint must not cover.
    E("/UI/Tutorial/Card0").SetActive(true);
    ExpectApart(hints);
    ExpectOnScreen(hints);
    const std::vector<std::string> controls{"/UI/Controls/Run",
                                            "/UI/Controls/Pause",
                                            "/UI/Controls/GorillaControls/Punch",
                                            "/UI/Controls/GorillaControls/Transform",
                                            "/UI/Controls/GorillaControls/Rage",
                                            "/UI/Tutorial/Card0"};
    ExpectOnScreen(controls);
    // Compares hints with controls only. The controls are not compared with one another here; the
    // display test does that for the buttons.
    for (const std::string& h : hints)
        for (const std::string& c : controls)
            EXPECT_FALSE(Overlap(R(h), R(c)))
                << h << " " << Describe(R(h)) << " overlaps " << c << " " << Describe(R(c));
}

TEST_P(LayoutOverlap, TheLevelsDisplayHoldsTogether) {
    EnterLevel(3, 1.0 / 60);
    const std::vector<std::string> shown{"/UI/Hud/EnemyHealthBar", "/UI/Hud/Timer", "/UI/Hud/RobotHud",
                                         "/UI/Hud/EnemiesLeft/Panel", "/UI/Hud/LowHealth/Warning"};
    // Several of these depend on how play goes, such as a timer or a hurt hero. They are turned on
    // by hand so that the fullest display is the one measured.
    for (const std::string& s : shown) E(s).SetActive(true);
    // The enemy bar's tag is listed beside the bar itself, so it has to sit outside the bar's own
    // rect. Of the low-health warning only the label is compared, not the warning as a whole.
    const std::vector<std::string> pieces{"/UI/Hud/HealthBar",
                                          "/UI/Hud/EnemyHealthBar",
                                          "/UI/Hud/EnemyHealthBar/Tag",
                                          "/UI/Hud/Timer",
                                          "/UI/Hud/RobotHud",
                                          "/UI/Hud/MapDisplay",
                                          "/UI/Hud/EnemiesLeft/Panel",
                                          "/UI/Hud/LowHealth/Warning/Label",
                                          "/UI/Controls/Pause",
                                          "/UI/Controls/Run",
                                          "/UI/Controls/GorillaControls/Punch",
                                          "/UI/Controls/GorillaControls/Transform",
                                          "/UI/Controls/GorillaControls/Rage"};
    ExpectApart(pieces);
    ExpectOnScreen(pieces);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutOverlap, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& shape) {
                             // Gives each run its shape's name in place of an index, so that a
                             // failure tells at once which screen broke.
                             return std::string(shape.param.name);
                         });

}  // namespace
