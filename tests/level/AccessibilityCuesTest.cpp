// No cue by colour or sound alone: the countdown's last seconds pulse as they tick, the sight
// flashes as the lock-on sounds, and the hero's and the enemy's bars differ in shape and tag.

#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"
#include "level/CountdownPulse.h"
#include "level/LockOnFlash.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using namespace ib;

namespace {

class AccessibilityCues : public test::SceneFixture {};

TEST_F(AccessibilityCues, TheCountdownsLastSecondsPulseOnEachTick) {
    PlayLevel(3);  // 125 s
    Text& label = E("/UI/Hud/Timer/TimerText").RequireComponent<Text>();
    const int own = label.fontSize;
    auto& pulse = E("/UI/Hud/Timer").RequireComponent<CountdownPulse>();
    Run(108);  // about 16 s left
    ASSERT_FALSE(Active("/Sounds/CountDown"));
    EXPECT_EQ(label.fontSize, own) << "no pulse before the last 15 s";
    Run(2);
    ASSERT_TRUE(Active("/Sounds/CountDown")) << "the tick plays";
    // Over each second the timer swells once and settles back.
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        float largest = 1, smallest = 10;
        for (int i = 0; i < 60; ++i) {
            t.Step(1.0 / 60);
            largest = std::max(largest, pulse.scale());
            smallest = std::min(smallest, pulse.scale());
        }
        EXPECT_GT(largest, 1.25f);
        EXPECT_LT(smallest, 1.05f);
    }
    EXPECT_GT(E("/UI/Hud/Timer").RequireComponent<UiRect>().sizeDelta.x, 0);
}

TEST_F(AccessibilityCues, TheSightFlashesWhenItLocksOn) {
    PlayLevel(2);
    Entity& sight = E("/UI/Hud/CrossHair");
    auto& rect = sight.RequireComponent<UiRect>();
    sight.SetActive(false);
    t.Step(1.0 / 60);
    const float own = rect.sizeDelta.x;
    sight.SetActive(true);  // as the lock-on does, with its sound
    EXPECT_GT(rect.sizeDelta.x, own * 1.5f) << "a flash as it appears";
    Run(0.5);
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, own) << "then its own size";
    EXPECT_EQ(sight.RequireComponent<LockOnFlash>().flash(), 0);
}

TEST_F(AccessibilityCues, TheHerosAndTheEnemysBarsDifferBesidesColour) {
    EnterLevel(2, 1.0 / 60);
    const UiRect& hero = E("/UI/Hud/HealthBar").RequireComponent<UiRect>();
    const UiRect& enemy = E("/UI/Hud/EnemyHealthBar").RequireComponent<UiRect>();
    EXPECT_NE(hero.sizeDelta.y, enemy.sizeDelta.y) << "their heights";
    EXPECT_NE(E("/UI/Hud/HealthBar/Tag").RequireComponent<Text>().text,
              E("/UI/Hud/EnemyHealthBar/Tag").RequireComponent<Text>().text);
}

}  // namespace
