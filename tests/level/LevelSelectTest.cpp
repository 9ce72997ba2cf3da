/*
 * Drives the level selection screen: which levels are open and how many stars they show, and what
 * follows a tap. Choosing a level records it at once, shows the loading screen, waits five seconds
 * and then loads the level scene in the background. The first choice holds until that load
 * succeeds or fails, and a failure opens the screen for choosing again. The tests therefore run
 * about six seconds to see where a choice ends up.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "level/LevelSelect.h"
#include "level/StarRating.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace ib;

namespace {

class LevelSelectTest : public test::SceneFixture {
protected:
    // A star counts as lit by its sprite name alone; each comparison adds 0 or 1 to the sum.
    int LitStars(int level) {
        int lit = 0;
        for (int k = 1; k <= 3; ++k)
            lit += E("/UI/Levels/Level" + std::to_string(level) + "/Stars/Star" + std::to_string(k))
                       .RequireComponent<Image>()
                       .sprite == "star_on.png";
        return lit;
    }
};

TEST_F(LevelSelectTest, OpensTenLevelsAndShowsLocksAndStars) {
    // Rating keys count from zero while the buttons count from one, so level0rating belongs to the
    // button Level1.
    store->SetInt("level0rating", 2);
    store->SetInt("level1rating", 3);
    store->SetInt("level11rating", 3);  // locked: its stars stay unlit
    Load("LevelSelect");
    t.Step(1.0 / 60);
    // The test stored no progress, so the 10 was written by opening the screen; the default of 0
    // would show if it had not been.
    EXPECT_EQ(store->GetInt("level", 0), 10);
    for (int level = 1; level <= 12; ++level) {
        std::string b = "/UI/Levels/Level" + std::to_string(level);
        bool open = level <= 10;
        EXPECT_EQ(Active(b + "/Play"), open) << level;
        EXPECT_EQ(Active(b + "/Lock"), !open) << level;
        EXPECT_FALSE(Active(b + "/Tick")) << level;
    }
    EXPECT_EQ(LitStars(1), 2);
    EXPECT_EQ(LitStars(2), 3);  // a full rating lights every star
    EXPECT_EQ(LitStars(3), 0);
    EXPECT_EQ(LitStars(12), 0);
}

TEST_F(LevelSelectTest, ALevelButtonAfterAnotherChoiceInTheSameFrameDoesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // all within one frame
        std::string scene;              // 6 s later
        int level;
    };
    const Case cases[] = {
        {"two levels play the first", {"Levels/Level3", "Levels/Level4"}, "GamePlay", 3},
        {"back then a level goes back", {"Back", "Levels/Level4"}, "MainMenu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current level lives in a singleton and keeps the last case's value. The Back case
        // expects it untouched at 1, so it is set before each load.
        GameManager::Instance().CurrentLevel = 1;
        Load("LevelSelect");
        t.Step(1.0 / 60);
        // The first tap lands.
        TapNow("/UI/" + c.taps[0]);
        if (HasFatalFailure()) return;
        // The later presses click the buttons themselves: the loading screen the first one shows stops
        // a finger, and what is checked here is that the level flow ignores a second request too.
        for (size_t i = 1; i < c.taps.size(); ++i)
            E("/UI/" + c.taps[i]).RequireComponent<Button>().onClick.Invoke();
        // One second more than the wait, leaving time for the load itself.
        Run(6.0);
        EXPECT_EQ(scenes().activeScene(), c.scene);
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level);
    }
}

TEST_F(LevelSelectTest, ChoosingALevelWaitsFiveSecondsThenLoadsTheLevelInTheBackground) {
    Load("LevelSelect");
    t.Step(1.0 / 60);
    Tap("/UI/Levels/Level3");
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_TRUE(Active("/UI/LoadingScreen"));
    // Held as a Ref because the scene change ends this object; the loop below tests it before each
    // use.
    Ref<LevelSelect> select = E("/LevelSelect").GetComponent<LevelSelect>();
    Run(4.9);
    ASSERT_TRUE(select);
    EXPECT_FALSE(select->async);  // still waiting
    // With 4.9 s gone, about six frames of 1/60 s remain. The limit of 60 keeps a load that never
    // begins from hanging the test.
    int framesToLoad = 0;
    while (select && !select->async && framesToLoad < 60) t.Step(1.0 / 60), ++framesToLoad;
    ASSERT_TRUE(select && select->async);
    EXPECT_NEAR(framesToLoad * (1.0 / 60), 0.1, 0.02);  // the load begins 5 s after the choice
    // Gives up after 600 frames, ten seconds, so a stuck load fails the check below instead of
    // looping on.
    for (int i = 0; i < 600 && scenes().activeScene() != "GamePlay"; ++i) {
        float bar = E("/UI/LoadingScreen/FillBar").RequireComponent<Slider>().value;
        // The bar jumps from below 0.9 straight to full; a value such as 0.95 is an error.
        EXPECT_TRUE(bar == 1.0f || bar < 0.9f) << bar;
        t.Step(1.0 / 60);
    }
    EXPECT_EQ(scenes().activeScene(), "GamePlay");
}

TEST_F(LevelSelectTest, ALevelThatCannotBeLoadedSaysSoAndReturnsToTheChoice) {
    UseAssetsWithout("sounds/blast.wav");  // a sound of the level scene
    Load("LevelSelect");
    t.Step(1.0 / 60);
    EXPECT_FALSE(Active("/UI/LoadFailed"));
    Tap("/UI/Levels/Level3");
    Run(6.0);
    EXPECT_EQ(scenes().activeScene(), "LevelSelect");
    EXPECT_FALSE(Active("/UI/LoadingScreen"));
    ASSERT_TRUE(Active("/UI/LoadFailed"));
    EXPECT_EQ(E("/UI/LoadFailed/Text").RequireComponent<Text>().text, "The level could not be loaded");
    // The bar is back at zero, so the next attempt does not start with the failed one's progress.
    EXPECT_EQ(E("/UI/LoadingScreen/FillBar").RequireComponent<Slider>().value, 0.0f);
    Tap("/UI/LoadFailed/OK");
    EXPECT_FALSE(Active("/UI/LoadFailed"));
    // The choice is open again, and a level that loads is played.
    Assets::SetRoot(IB_BUILD_ASSETS_DIR);
    Tap("/UI/Levels/Level4");
    EXPECT_TRUE(Active("/UI/LoadingScreen"));
    Run(6.0);
    EXPECT_EQ(scenes().activeScene(), "GamePlay");
    // Level 4 replaces the failed choice of level 3, so nothing of the first attempt blocks or
    // overrides the second.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
}

TEST_F(LevelSelectTest, TheLevelChosenFirstIsTheOnePlayed) {
    Load("LevelSelect");
    t.Step(1.0 / 60);
    Tap("/UI/Levels/Level3");
    Run(2.0);
    // A level button reached behind the loading screen changes nothing.
    E("/LevelSelect").RequireComponent<LevelSelect>().PlayLevel(4);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    // Together with the 2 s before, this makes 5.5 s, past the five-second wait counted from the
    // first choice. A wait restarted by the second call would still be running.
    Run(3.5);
    EXPECT_EQ(scenes().activeScene(), "GamePlay");
    // One frame in the new scene before its level objects are checked.
    t.Step(1.0 / 60);
    EXPECT_TRUE(Active("/Levels/Level3"));
    EXPECT_FALSE(Active("/Levels/Level4"));
}

TEST_F(LevelSelectTest, BackReturnsToTheMenuAndEscapeDoesNothingOnDesktop) {
    Load("LevelSelect");
    t.Step(1.0 / 60);
    InputSystem::Of(t.world).PressKey(Key::Escape);
    // Escape stays down for half a second, long enough for a scene change to show if the key
    // caused one.
    Run(0.5);
    EXPECT_EQ(scenes().activeScene(), "LevelSelect");
    Tap("/UI/Back");
    // Back has no five-second wait: the menu is there right after the tap.
    EXPECT_EQ(scenes().activeScene(), "MainMenu");
}

}  // namespace
