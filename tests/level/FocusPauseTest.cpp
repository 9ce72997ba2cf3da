// The level pauses as a phone app does when the app loses the focus or goes to the background.

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

using namespace ib;

namespace {

class FocusPauseTest : public test::SceneFixture {
protected:
    // The listener's suspension is static and would outlive this test's world, leaving the next
    // test in the same process silent if a test stopped halfway.
    void TearDown() override {
        AudioListener::SetSuspended(false);
        InputSystem::Of(t.world).SetAppFocused(true);
    }
    // What the window does on a focus or background event.
    void Focus(bool focused) {
        AudioListener::SetSuspended(!focused);
        InputSystem::Of(t.world).SetAppFocused(focused);
        t.Step(1.0 / 60);
    }
    std::string Timer() { return E("/UI/Hud/Timer/TimerText").RequireComponent<Text>().text; }
};

TEST_F(FocusPauseTest, ARunningLevelPausesWithItsPanelAndOneTapResumes) {
    PlayLevel(3);  // timed
    Run(1.0);
    Focus(false);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(Active("/UI/PausePanel"));
    EXPECT_TRUE(AudioListener::paused());
    const std::string before = Timer();
    // Time runs on while the app is away. The timer text taken before is compared only after the
    // return, so both the time away and the time spent on the pause panel must leave it unchanged.
    Run(5.0);
    Focus(true);
    EXPECT_TRUE(AudioListener::paused()) << "back, but the game's own pause holds the sound";
    Run(2.0);
    EXPECT_EQ(Timer(), before) << "nothing lost while away";
    Tap("/UI/PausePanel/Resume");
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(AudioListener::paused());
    Run(1.5);
    EXPECT_NE(Timer(), before);
}

TEST_F(FocusPauseTest, ALevelHeldByItsBriefingIsLeftAsItIs) {
    // EnterLevel leaves the briefing open, where PlayLevel would have closed it. Time is already
    // held, so losing the focus must not lay a pause panel over the briefing.
    EnterLevel(3, 1.0 / 60);
    ASSERT_TRUE(Active("/UI/InstructionPanel"));
    Focus(false);
    Focus(true);
    EXPECT_FALSE(Active("/UI/PausePanel"));
    Tap("/UI/InstructionPanel/Close");
    EXPECT_EQ(Time::Scale(), 1);
}

}  // namespace
