// A won level's panel shows the stars it earned and the time it took.

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "level/LevelManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace ib;

namespace {

class ResultSummaryTest : public test::SceneFixture {};

TEST_F(ResultSummaryTest, TheSuccessPanelShowsTheStarsAndTheTimeTaken) {
    PlayLevel(2);
    Run(5.0);
    InputSystem::Of(t.world).PressKey(Key::K);  // the tester's win
    t.Step(0.25);
    InputSystem::Of(t.world).ReleaseKey(Key::K);
    // The panel does not have to come at once after the win; this waits up to 240 frames, 4
    // seconds, and the assertion below catches a panel that never shows.
    for (int i = 0; i < 240 && !Active("/UI/LevelComplete"); ++i) t.Step(1.0 / 60);
    ASSERT_TRUE(Active("/UI/LevelComplete"));
    const LevelManager& level = E("/GameController").RequireComponent<LevelManager>();
    int lit = 0;
    for (int k = 1; k <= 3; ++k)
        lit += E("/UI/LevelComplete/Stars/Star" + std::to_string(k)).RequireComponent<Image>().sprite ==
               "star_on.png";
    EXPECT_EQ(lit, level.currentRating);
    EXPECT_EQ(lit, 3) << "won within the three-star time";
    // The fraction is cut off, not rounded: 65.9 s becomes 65 and reads "Time 01:05".
    const int seconds = static_cast<int>(level.ratingTimer);
    char want[32];
    std::snprintf(want, sizeof want, "Time %02d:%02d", seconds / 60, seconds % 60);
    EXPECT_EQ(E("/UI/LevelComplete/Time").RequireComponent<Text>().text, want);
    // A timer stuck at zero would still match its own label, so the 5 seconds run above must be in
    // it.
    EXPECT_GE(seconds, 5);
}

}  // namespace
