// Taps and keys on the real scenes: a shown panel takes every tap on it, so the buttons and controls
// behind it stay out of reach, while the decorations on a button (its icons) still tap the button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "level/SceneFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "state/GameManager.h"
#include "tutorial/TutorialManager.h"

using namespace ib;

namespace {

class PanelTaps : public test::SceneFixture {
protected:
    static constexpr int kFinger = 7;
    Vec2 CentreOf(const std::string& path) { return UiRect::ScreenRectOf(E(path)).center(); }
    /// Puts a finger down at `at` and runs a frame: the widget that took the finger, or null.
    Widget* Press(Vec2 at) {
        InputSystem::Of(t.world).PointerDown(kFinger, at);
        t.Step(1.0 / 60);
        return UiSystem::Of(t.world).CaptureOf(kFinger);
    }
    void Release(Vec2 at) {
        InputSystem::Of(t.world).PointerUp(kFinger, at);
        t.Step(1.0 / 60);
    }
    /// The level scene's level 2, briefing closed and looks picked.
    void InLevel() { PlayLevel(2); }
    /// Level 1 from its start through the training's cards to the level and the first message of the
    /// strip that teaches the controls (3 s after the briefing's Go!).
    /// The looks are picked first: their panels come half a second into the scene, over the cards.
    void StartMessageStrip() {
        EnterLevel(1, 0.25);
        PickSkins();
        TutorialManager& cards = E("/Tutorial").RequireComponent<TutorialManager>();
        cards.NextInstruction(static_cast<int>(cards.instructions.size()) - 1);
        t.Step(0.25, 5);
        Tap("/UI/InstructionPanel/Close");
        t.Step(0.25, 12);
    }
    bool Shown(int message) { return Active("/UI/TutorialMessages/Msg" + std::to_string(message)); }
};

struct CoverCase {
    const char* name;
    const char* scene;   // "Level": level 2 of the level scene, running
    const char* show;    // the panel to show ("": the scene shows it itself)
    const char* behind;  // a widget under it
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelCovers : public PanelTaps, public ::testing::WithParamInterface<CoverCase> {
protected:
    /// Starts the case's scene and shows its panel: the panel's path. `aloneOnTop`: the consent
    /// prompt answered, so that only the shown panel covers the widget.
    std::string ShowPanel(bool aloneOnTop) {
        const CoverCase& c = GetParam();
        if (aloneOnTop && *c.show) store->SetInt("IsFirsttime", 1);
        if (std::string(c.scene) == "Level") {
            InLevel();
        } else {
            Load(c.scene);
            t.Step(1.0 / 60);
        }
        if (*c.show) E(c.show).SetActive(true);
        return *c.show ? c.show : "/UI/Consent/Panel";
    }
};

TEST_P(PanelCovers, TapOnThePanelOverAWidgetDoesNotReachIt) {
    const CoverCase& c = GetParam();
    const std::string panel = ShowPanel(false);
    ASSERT_TRUE(Active(panel));
    ASSERT_TRUE(Active(c.behind));
    const Vec2 at = CentreOf(c.behind);
    ASSERT_TRUE(UiRect::ScreenRectOf(E(panel)).Contains(at));
    Widget* took = Press(at);
    EXPECT_EQ(took, nullptr) << (took ? took->entity().Path() : std::string());
    Release(at);
    EXPECT_TRUE(Active(panel));
}

// A named tap (the input script's and the tests') acts as a finger on the widget's centre: under the
// panel it does not reach the widget and says what covers it; with the panel gone it works.
TEST_P(PanelCovers, NamedTapReachesAWidgetOnlyWhenNothingCoversIt) {
    const CoverCase& c = GetParam();
    const std::string panel = ShowPanel(true);
    ASSERT_TRUE(Active(panel));
    UiSystem& ui = UiSystem::Of(t.world);
    std::string why;
    EXPECT_FALSE(ui.Tap(E(c.behind), &why));
    EXPECT_NE(why.find(std::string(c.behind) + " is covered by " + panel), std::string::npos) << why;
    t.Step(1.0 / 60);
    EXPECT_TRUE(Active(panel));

    E(panel).SetActive(false);
    why.clear();
    EXPECT_TRUE(ui.Tap(E(c.behind), &why)) << why;
}

const CoverCase kCovers[] = {
    {"LoadingScreenOverALevelButton", "LevelSelect", "/UI/LoadingScreen", "/UI/Levels/Level4"},
    {"ConsentPromptOverTheMenu", "MainMenu", "", "/UI/Play"},
    {"RatePanelOverTheMenu", "MainMenu", "/UI/RatePanel", "/UI/Exit"},
    {"InstructionPanelOverTheStick", "GamePlay", "/UI/InstructionPanel", "/UI/Controls/Joystick"},
    {"PausePanelOverThePunch", "Level", "/UI/PausePanel", "/UI/Controls/GorillaControls/Punch"},
    {"PausePanelOverThePauseButton", "Level", "/UI/PausePanel", "/UI/Controls/Pause"},
    {"LevelCompleteOverTheTransformButton", "Level", "/UI/LevelComplete",
     "/UI/Controls/GorillaControls/Transform"},
    {"LevelFailedOverTheRunButton", "Level", "/UI/LevelFailed", "/UI/Controls/Run"},
};

INSTANTIATE_TEST_SUITE_P(Scenes, PanelCovers, ::testing::ValuesIn(kCovers),
                         [](const ::testing::TestParamInfo<CoverCase>& c) {
                             return std::string(c.param.name);
                         });

// Nothing drawn on a shown button or control keeps taps from it: in each scene as it starts (and in
// the tutorial with every hint and message shown), a tap on the centre of every widget that can take
// a pointer reaches that widget.
TEST_F(PanelTaps, EveryShownWidgetCanBeTappedAtItsCentre) {
    store->SetInt("IsFirsttime", 1);  // the consent prompt answered: the menu itself shows
    const char* scenesToCheck[] = {"Entry", "MainMenu", "LevelSelect", "Level", "Tutorial"};
    for (const std::string scene : scenesToCheck) {
        SCOPED_TRACE(scene);
        if (scene == "Level") {
            InLevel();
        } else if (scene == "Tutorial") {
            EnterLevel(1, 0.25);
            PickSkins();
            for (const char* group : {"/UI/TutorialHints", "/UI/TutorialMessages"})
                for (size_t i = 0; i < E(group).childCount(); ++i) E(group).child(i).SetActive(true);
            E("/UI/TutorialMessages").SetActive(true);
        } else {
            Load(scene);
            t.Step(1.0 / 60);
        }
        UiSystem& ui = UiSystem::Of(t.world);
        size_t checked = 0;
        for (const Ref<Widget>& ref : ui.widgets()) {
            const Widget* w = ref.Get();
            if (!w || !w->IsInteractable()) continue;
            const Widget* hit = ui.HitTest(w->ScreenRect().center());
            EXPECT_EQ(hit, w) << w->entity().Path() << " is covered by "
                              << (hit ? hit->entity().Path() : "a panel");
            ++checked;
        }
        EXPECT_GT(checked, 0u);
    }
}

// The story players met: level 3 chosen, a tap on the opaque loading screen where level 4's button was.
TEST_F(PanelTaps, TapOnTheLoadingScreenKeepsTheChosenLevel) {
    Load("LevelSelect");
    t.Step(1.0 / 60);
    Tap("/UI/Levels/Level3");
    ASSERT_TRUE(Active("/UI/LoadingScreen"));
    const Vec2 at = CentreOf("/UI/Levels/Level4");
    Press(at);
    Release(at);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
}

// What lies on a button (its icons and label) taps the button; a hint drawn over a control lets taps
// through to it.
TEST_F(PanelTaps, DecorationsTapTheirButtonAndHintsLetTapsThrough) {
    Load("LevelSelect");
    t.Step(1.0 / 60);
    const Vec2 play = CentreOf("/UI/Levels/Level2/Play");
    Widget* took = Press(play);
    ASSERT_NE(took, nullptr);
    EXPECT_EQ(took->entity().Path(), "/UI/Levels/Level2");
    Release(play);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);

    InLevel();
    E("/UI/TutorialHints/Stick").SetActive(true);
    const Vec2 stick = CentreOf("/UI/TutorialHints/Stick");
    took = Press(stick);
    ASSERT_NE(took, nullptr);
    EXPECT_EQ(took->entity().Path(), "/UI/Controls/Joystick");
    Release(stick);
}

// A key works its widget only where a tap on the widget would: T behind the pause panel changes no
// form, and in the tutorial (waiting for the transform step) it does not restart time behind it.
TEST_F(PanelTaps, ShortcutsDoNothingBehindThePausePanel) {
    InputSystem& input = InputSystem::Of(t.world);
    auto key = [&](Key k) {
        input.PressKey(k);
        t.Step(1.0 / 60);
        input.ReleaseKey(k);
        t.Step(1.0 / 60);
    };
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level == 1) {
            StartMessageStrip();
            ASSERT_TRUE(Shown(0));
            Tap("/UI/Controls/GorillaControls/Punch");  // the punch step; the transform step's message
                                                        // follows
            t.Step(0.25, 12);
            ASSERT_TRUE(Active("/UI/TutorialMessages/Msg1"));
        } else {
            InLevel();
        }
        Tap("/UI/Controls/Pause");
        ASSERT_TRUE(Active("/UI/PausePanel"));
        ASSERT_EQ(Time::Scale(), 0);
        key(Key::T);
        Run(2);
        EXPECT_EQ(Time::Scale(), 0);
        EXPECT_TRUE(Active("/UI/TutorialMessages/Msg1") || level != 1);
        EXPECT_TRUE(Active("/Player/Gorilla"));
        EXPECT_FALSE(Active("/Player/Robot"));
        EXPECT_FALSE(Active("/UI/Controls/RobotControls"));
        Time::SetScale(1);
    }
}

// F and Space press the punch and gun buttons for all who listen, as a finger would: the tutorial's
// messages for those controls are acknowledged from the keyboard.
TEST_F(PanelTaps, PunchAndFireKeysAcknowledgeTheTutorialsMessages) {
    StartMessageStrip();
    auto shown = [&](int k) { return Shown(k); };
    ASSERT_TRUE(shown(0));
    InputSystem& input = InputSystem::Of(t.world);
    auto& punch = E("/UI/Controls/GorillaControls/Punch").RequireComponent<Pressable>();
    int released = 0;
    punch.onRelease.AddListener([&] { ++released; });
    input.PressKey(Key::F);
    t.Step(1.0 / 60);
    EXPECT_TRUE(punch.pressed());
    input.ReleaseKey(Key::F);
    t.Step(1.0 / 60);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(shown(0));

    t.Step(0.25, 12);
    ASSERT_TRUE(shown(1));
    input.PressKey(Key::T);  // the transform step, then the fire step's message
    t.Step(1.0 / 60);
    input.ReleaseKey(Key::T);
    t.Step(1.0 / 60);
    t.Step(0.25, 12);
    ASSERT_TRUE(Active("/UI/Controls/RobotControls"));
    ASSERT_TRUE(shown(2));
    input.PressKey(Key::Space);
    t.Step(1.0 / 60);
    input.ReleaseKey(Key::Space);
    t.Step(0.25, 2);
    EXPECT_FALSE(shown(2));
}

}  // namespace
