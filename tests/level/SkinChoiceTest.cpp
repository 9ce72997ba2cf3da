// The looks are chosen on modal panels: while they show, the keys and the pad's stick leave the hero
// where it stands; once both are chosen the hero walks again.
#include <gtest/gtest.h>

#include "level/SceneFixture.h"
#include "platform/input/InputSystem.h"
#include "player/Character.h"

using namespace ib;

namespace {

class SkinChoice : public test::SceneFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;
    Vec3 HeroAt() { return Character::Instance()->currentController->transform().position(); }
    /// Holds W (and the pad's stick forward) for half a second: how far the hero went.
    float WalkForward() {
        InputSystem& input = InputSystem::Of(t.world);
        const Vec3 from = HeroAt();
        input.PressKey(Key::W);
        input.SetGamepadAxis(GamepadAxis::LeftY, 1);
        t.Step(kFrame, 30);
        input.ReleaseKey(Key::W);
        input.SetGamepadAxis(GamepadAxis::LeftY, 0);
        t.Step(kFrame, 10);
        return glm::length(HeroAt() - from);
    }
};

TEST_F(SkinChoice, TheHeroStaysBehindThePanelsAndWalksOnceTheLooksAreChosen) {
    EnterLevel(2, kFrame);
    Tap("/UI/InstructionPanel/Close");
    for (int i = 0; i < 120 && !Active("/SkinSelection/Gorilla"); ++i) t.Step(kFrame);
    ASSERT_TRUE(Active("/SkinSelection/Gorilla"));
    EXPECT_LT(WalkForward(), 0.05f);
    Tap("/SkinSelection/Gorilla/Skin1");
    ASSERT_TRUE(Active("/SkinSelection/Robot"));
    EXPECT_LT(WalkForward(), 0.05f);
    Tap("/SkinSelection/Robot/Skin1");
    EXPECT_GT(WalkForward(), 0.5f);
    EXPECT_TRUE(InputSystem::Of(t.world).desktopKeys);
}

TEST_F(SkinChoice, LeavingTheSceneDuringTheChoiceGivesTheKeysBack) {
    EnterLevel(2, kFrame);
    Tap("/UI/InstructionPanel/Close");
    for (int i = 0; i < 120 && !Active("/SkinSelection/Gorilla"); ++i) t.Step(kFrame);
    ASSERT_TRUE(Active("/SkinSelection/Gorilla"));
    ASSERT_FALSE(InputSystem::Of(t.world).desktopKeys);
    Load("MainMenu");
    t.Step(kFrame);
    EXPECT_TRUE(InputSystem::Of(t.world).desktopKeys);
}

}  // namespace
