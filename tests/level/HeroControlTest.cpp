#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/packages/thirdperson/MeleeAttack.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Rigidbody.h"
#include "player/Health.h"
#include "player/TPSController.h"
#include "SceneFixture.h"

using namespace ib;

namespace {

// The hero in the real level scene, on level 2, after the instruction was closed.
class HeroControl : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        PlayLevel(2);
        Run(0.5);  // settle on the ground
    }
    Entity& Gorilla() { return E("/Player/Gorilla"); }
    TPSController& Controller() { return Gorilla().RequireComponent<TPSController>(); }
    Animator& Anim() { return Gorilla().RequireComponent<Animator>(); }
};

TEST_F(HeroControl, StandingStillIsGroundedWithHighDragAndNoForward) {
    EXPECT_TRUE(Controller().grounded);
    EXPECT_FLOAT_EQ(Gorilla().RequireComponent<Rigidbody>().drag, 10);
    EXPECT_FLOAT_EQ(Anim().GetFloat("forward"), 0);
    EXPECT_EQ(Controller().playerState, TPSController::State::idle);
}

TEST_F(HeroControl, WalkingUpToARobotAndPunchingIt) {
    Vec3 start = Gorilla().transform().position();
    InputSystem::Of(t.world).PressKey(Key::W);
    Run(2.6);
    InputSystem::Of(t.world).ReleaseKey(Key::W);
    EXPECT_FLOAT_EQ(Anim().GetFloat("forward"), 1);
    Run(0.5);
    Vec3 at = Gorilla().transform().position();
    EXPECT_GT(at.z - start.z, 9.0f);  // the run state carried it forward, through its body
    EXPECT_NEAR(at.x, start.x, 0.5f);
    EXPECT_NEAR(Gorilla().transform().forward().z, 1, 0.05f);

    Health& robot = E("/Levels/Level2/Robot1").RequireComponent<Health>();
    VirtualInput::SetButton("Punch", true);
    Run(0.1);
    VirtualInput::SetButton("Punch", false);
    Run(0.8);
    // One blow costs 5, though the fist meets both the robot's trigger and its solid hull.
    const float lost = 100 - robot.CurrentHealth();
    EXPECT_EQ(lost, 5) << "hero at z " << at.z << ", robot at z " << robot.transform().position().z;
    EXPECT_GE(E("/Player/Gorilla/Fist").RequireComponent<MeleeHitBox>().hitCount(), 1);
}

TEST_F(HeroControl, TheHerosDeathLosesTheLevelAndStopsTheController) {
    E("/Player").RequireComponent<Health>().TakeDamage(1000);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(Controller().enabled());
    EXPECT_EQ(Anim().CurrentStateName(), "Death");
    Quat facing = Gorilla().transform().rotation();
    InputSystem::Of(t.world).PressKey(Key::D);
    Run(1.0);
    EXPECT_LT(Math::Angle(facing, Gorilla().transform().rotation()), 0.01f);
    Run(1.5);
    EXPECT_TRUE(Active("/UI/LevelFailed"));
}

}  // namespace
