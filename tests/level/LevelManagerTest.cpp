/*
 * Plays whole levels in the loaded level scene and checks how a level starts, runs out of time, is
 * won or lost, and hands over to the next scene. Choose enters a level behind its frozen
 * instruction panel, closing that panel starts the clock, and K wins at will. A result shows its
 * panel two game seconds later, which is eight steps of 0.25 s, so the tests step that far before
 * they look. The game manager, preferences and analytics are singletons shared by the cases, so
 * state a case depends on is set again first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Character.h"
#include "player/Health.h"
#include "tutorial/TutorialManager.h"

using namespace ib;

namespace {

class LevelFlow : public test::SceneFixture {
protected:
    // Analytics is a singleton, and the tests compare its whole event list, so events left by an
    // earlier test must go.
    void SetUp() override {
        SceneFixture::SetUp();
        Analytics::Instance().SetFile({});
        Analytics::Instance().ClearEvents();
    }
    /// Loads the level scene as the level selection does for `level`.
    // Starts; the instruction freezes the game. The robots stand still: the clock alone decides.
    void Choose(int level) {
        // A quarter second is exact in binary, so four steps make exactly one second and the step
        // counts below add up without rounding drift.
        EnterLevel(level, 0.25);
        HoldRobots();
    }
    // Looked up on each call, so no reference is kept across a scene load.
    LevelManager& Level() { return E("/GameController").RequireComponent<LevelManager>(); }
    std::string TimerText() { return E("/UI/Hud/Timer/TimerText").RequireComponent<Text>().text; }
    void CloseInstruction() { Tap("/UI/InstructionPanel/Close"); }
    // Wins the level. The key is held for one step, so the press itself costs 0.25 s of play.
    void PressK() {
        InputSystem::Of(t.world).PressKey(Key::K);
        t.Step(0.25);
        InputSystem::Of(t.world).ReleaseKey(Key::K);
    }
    // Names in the order they were logged, so a comparison also catches a repeated or misplaced
    // event.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::Instance().events()) names.push_back(e.name);
        return names;
    }
};

TEST_F(LevelFlow, TimedLevelCountsDownTurnsRedAndIsLostAtZero) {
    Choose(3);  // 125 s
    EXPECT_TRUE(Active("/UI/InstructionPanel"));
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_TRUE(Active("/UI/Hud/Timer"));
    EXPECT_EQ(TimerText(), "02:04");  // the first tick comes at once
    // Five seconds' worth of frames, which would take five ticks off a running clock.
    t.Step(0.25, 20);
    EXPECT_EQ(TimerText(), "02:04");  // frozen behind the panel
    CloseInstruction();
    EXPECT_EQ(Time::Scale(), 1);
    Run(1.0);
    EXPECT_EQ(TimerText(), "02:03");
    EXPECT_FALSE(Active("/Sounds/CountDown"));

    // The clock shows 123 s here, and 107 s of steps bring it to 16, the last second before the
    // warning.
    t.Step(0.25, 4 * 107);  // 16 s left
    EXPECT_NE(E("/UI/Hud/Timer/TimerText").RequireComponent<Text>().color, Color::Red());
    t.Step(0.25, 4);  // 15 s left: red, and the warning sound starts
    EXPECT_EQ(TimerText(), "00:15");
    EXPECT_EQ(E("/UI/Hud/Timer/TimerText").RequireComponent<Text>().color, Color::Red());
    EXPECT_TRUE(Active("/Sounds/CountDown"));

    t.Step(0.25, 4 * 15);  // 0: lost
    EXPECT_EQ(TimerText(), "00:00");
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(Active("/Sounds/CountDown"));
    EXPECT_FALSE(Active("/UI/LevelFailed"));
    // Seven steps are 1.75 s, just short of the delay; the eighth completes it.
    t.Step(0.25, 7);
    EXPECT_FALSE(Active("/UI/LevelFailed"));
    t.Step(0.25);  // 2 s later
    EXPECT_TRUE(Active("/UI/LevelFailed"));
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Level_Start_3", "Level_Fail_3"}));
    // Ratings are keyed from zero, so level 3 would store its own under level2rating. A lost level
    // stores none.
    EXPECT_FALSE(store->HasKey("level2rating"));
}

TEST_F(LevelFlow, ACountdownBeyondTheClocksRangeShowsItsLargestTime) {
    // The countdown comes from the scene file: any float, NaN included, must show without a wild cast.
    struct Case {
        float levelTime;
        const char* shown;
    };
    // One call takes a second off before showing: 75.5 becomes 74.5, and the fraction is cut to
    // give 01:14. The clock stops at 999:59, and NaN shows as zero.
    const Case cases[] = {{3e38f, "999:59"}, {std::nanf(""), "00:00"}, {75.5f, "01:14"}};
    Choose(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelTime);
        Level().LevelTime = c.levelTime;
        Level().GameTimer();
        EXPECT_EQ(TimerText(), c.shown);
    }
}

// The rating falls as play goes on, from 3 to 0. At 117.5 s it is still 3, and the panel comes at
// 119.5 s, when a running clock would already have dropped it to 2. The stored 3 shows that the
// result stopped it.
TEST_F(LevelFlow, RatingFollowsTheClockUntilTheResultCancelsIt) {
    struct Case {
        double checkAt;  // game seconds of play before K
        int rating;
    };
    for (Case c : {Case{117.5, 3}, Case{118.5, 2}, Case{178.5, 1}, Case{238.5, 0}}) {
        // Removes the previous case's rating, which could otherwise pass for this one's.
        store->DeleteAll();
        Choose(2);
        CloseInstruction();
        // PressK adds the last step itself, hence one fewer here: 117.5 s is 470 steps, 469 in the
        // loop and one with the key down. Adding 0.5 rounds the product before the cast.
        for (int i = 0; i < static_cast<int>(c.checkAt * 4 + 0.5) - 1; ++i) t.Step(0.25);
        PressK();
        t.Step(0.25, 8);
        EXPECT_TRUE(Active("/UI/LevelComplete")) << c.checkAt;
        // The default of -1 tells a stored rating of 0 from none at all.
        EXPECT_EQ(store->GetInt("level1rating", -1), c.rating) << c.checkAt;
    }
}

// Winning level 3 with progress 3 opens level 4, while replaying level 2 with progress 5 changes
// nothing.
TEST_F(LevelFlow, SuccessRaisesProgressOnlyFromTheHighestOpenLevel) {
    struct Case {
        int level, progressBefore, progressAfter;
        const char* panel;
    };
    const Case cases[] = {
        {3, 3, 4, "/UI/LevelComplete"},
        {2, 5, 5, "/UI/LevelComplete"},
        {12, 12, 12, "/UI/FinalComplete"},  // the last level never raises it
    };
    for (const auto& c : cases) {
        store->SetInt("level", c.progressBefore);
        // The store is written first, then loaded into the preferences singleton that is checked
        // below.
        Preferences::Instance().Load();
        Choose(c.level);
        CloseInstruction();
        PressK();
        t.Step(0.25, 8);
        EXPECT_TRUE(Active(c.panel)) << c.level;
        EXPECT_EQ(Preferences::Instance().Level(), c.progressAfter) << c.level;
        EXPECT_FALSE(Active("/UI/Hud/MapDisplay")) << c.level;
    }
}

TEST_F(LevelFlow, DyingJustAfterWinningShowsTheFailurePanel) {
    Choose(2);
    CloseInstruction();
    PressK();
    // Half a second into the two-second wait, so the win is still pending when the status changes.
    t.Step(0.25, 2);
    // The hero's death within the 2 s: lost, and the second check plays its sound too.
    GameManager::Instance().GameStatus = "Loose";
    Level().OnLevelCheck();
    t.Step(0.25, 8);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
    EXPECT_FALSE(Active("/UI/LevelComplete"));
    // An overturned win leaves no rating; level 2's key would be level1rating.
    EXPECT_FALSE(store->HasKey("level1rating"));
    EXPECT_EQ(Preferences::Instance().Level(), 1);
}

TEST_F(LevelFlow, NextLevelGoesOnReturnsToTheMenuEveryFifthLevelAndStopsAtTheLast) {
    struct Case {
        int level;
        std::string scene;
        int nextLevel;
    };
    // After levels 5 and 10 the menu loads and the current level stays as it was. Level 12 loads
    // nothing and stays in place.
    const Case cases[] = {{4, "GamePlay", 5}, {5, "MainMenu", 5}, {10, "MainMenu", 10}, {12, "GamePlay", 12}};
    for (const auto& c : cases) {
        Choose(c.level);
        CloseInstruction();
        PressK();
        t.Step(0.25, 8);
        // Counted after Choose, which loads scenes of its own.
        int loads = scenes().loadCount();
        Level().NextLevel();
        t.Step(0.25);
        EXPECT_EQ(scenes().activeScene(), c.scene) << c.level;
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.nextLevel) << c.level;
        EXPECT_EQ(scenes().loadCount(), c.level == 12 ? loads : loads + 1) << c.level;
    }
}

TEST_F(LevelFlow, AResultButtonPressedWhileASceneChangeWaitsDoesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // all within one frame
        std::string scene;
        int level;
    };
    const Case cases[] = {
        {"next twice goes on one level", {"Next", "Next"}, "GamePlay", 3},
        {"retry then next retries", {"Retry", "Next"}, "GamePlay", 2},
        {"menu then next goes to the menu", {"Menu", "Next"}, "MainMenu", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(2);
        CloseInstruction();
        PickSkins();
        PressK();
        t.Step(0.25, 8);
        ASSERT_TRUE(Active("/UI/LevelComplete"));
        const int loads = scenes().loadCount();
        // The first tap lands.
        TapNow("/UI/LevelComplete/" + c.taps[0]);
        // A fatal assertion inside a helper ends only the helper, so the test has to stop itself.
        if (HasFatalFailure()) return;
        // The later presses click the buttons themselves: the loading screen the first one shows stops
        // a finger, and what is checked here is that the level flow ignores a second request too.
        for (size_t i = 1; i < c.taps.size(); ++i)
            E("/UI/LevelComplete/" + c.taps[i]).RequireComponent<Button>().onClick.Invoke();
        t.Step(0.25);
        EXPECT_EQ(scenes().activeScene(), c.scene);
        // The level number must not move on a refused request: after Retry or Menu, a late Next
        // leaves it at 2.
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level);
        EXPECT_EQ(scenes().loadCount(), loads + 1);
    }
}

TEST_F(LevelFlow, AScreenThatCannotBeLoadedSaysSoAndLeavesTheResultPanelUp) {
    const struct {
        const char* button;
        const char* missing;
    } cases[] = {
        {"Next", "sounds/blast.wav"},
        {"Retry", "sounds/blast.wav"},
        {"Menu", "scenes/MainMenu.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The previous case left an asset root with a file missing, and Choose needs the complete
        // set to load the level.
        Assets::SetRoot(IB_BUILD_ASSETS_DIR);
        Choose(2);
        CloseInstruction();
        PickSkins();  // the look panels would cover the result panel
        PressK();
        t.Step(0.25, 8);
        ASSERT_TRUE(Active("/UI/LevelComplete"));
        // Taken away only once the result panel is up, so the level itself loads and just the
        // following load fails.
        UseAssetsWithout(c.missing);
        const int loads = scenes().loadCount();
        Tap("/UI/LevelComplete/" + std::string(c.button));
        t.Step(0.25);
        EXPECT_EQ(scenes().activeScene(), "GamePlay");
        // A failed load is not counted, and the old scene stays active.
        EXPECT_EQ(scenes().loadCount(), loads);
        EXPECT_FALSE(Active("/UI/LoadingScreen"));
        ASSERT_TRUE(Active("/UI/LoadFailed"));
        EXPECT_EQ(E("/UI/LoadFailed/Text").RequireComponent<Text>().text,
                  "The next screen could not be loaded");
        Tap("/UI/LoadFailed/OK");
        EXPECT_FALSE(Active("/UI/LoadFailed"));
        EXPECT_TRUE(Active("/UI/LevelComplete")) << "the player chooses again where they were";
    }
}

TEST_F(LevelFlow, RetryKeepsTheLevelAndPauseFreezesTheCountdown) {
    Choose(3);
    CloseInstruction();
    PickSkins();
    Run(2.0);
    std::string before = TimerText();
    Tap("/UI/Controls/Pause");
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_FALSE(Active("/UI/Hud/MapDisplay"));
    EXPECT_TRUE(Active("/UI/PausePanel"));
    // Three seconds of frames under a time scale of 0 must leave the text unchanged.
    Run(3.0);
    EXPECT_EQ(TimerText(), before);
    Tap("/UI/PausePanel/Resume");
    EXPECT_TRUE(Active("/UI/Hud/MapDisplay"));
    EXPECT_FALSE(AudioListener::paused());
    Run(1.0);
    EXPECT_NE(TimerText(), before);

    Level().RetryLevel();
    t.Step(0.25, 2);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    // A retry starts again from the full 125 s, whose first tick shows 02:04.
    EXPECT_EQ(TimerText(), "02:04");
}

TEST_F(LevelFlow, SceneOpenedDirectlyPlaysItsStartLevelWithoutTheTutorial) {
    // Choosing a level sets this to 1; with 0 the scene takes its own start level instead of the
    // current one.
    GameManager::Instance().SessionStatus = 0;
    Load("GamePlay");
    t.Step(0.25);
    EXPECT_EQ(Level().Current, 2);  // the scene's StartLevel
    EXPECT_FALSE(E("/Tutorial").activeSelf());
    EXPECT_TRUE(Active("/Levels/Level2"));
    EXPECT_EQ(Events(), std::vector<std::string>{"Level_Start_2"});
}

TEST_F(LevelFlow, ALevelNumberOutsideTheListFallsBackInsteadOfIndexingPastIt) {
    Choose(99);
    // The bad number is logged below error level, and level 1 is played in its place.
    EXPECT_EQ(t.log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(t.log.Contains("level 99 is not in the level list"));
    EXPECT_EQ(Level().Current, 1);
}

TEST_F(LevelFlow, PlayerMainFollowsTheHerosCurrentForm) {
    Choose(2);
    CloseInstruction();
    EXPECT_EQ(Level().PlayerMain.Get(), &E("/Player/Gorilla"));
    // Switches the hero from gorilla to robot; the reference is checked after one more step.
    Character::Instance()->SwapController();
    t.Step(0.25);
    EXPECT_EQ(Level().PlayerMain.Get(), &E("/Player/Robot"));
}

}  // namespace
