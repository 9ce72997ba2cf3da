/*
 * Exercises the three hero powers on the scene from the hero fixture: rage, weapon swap and run.
 * SetUp adds buttons, animators, motors and weapons, wires them into the power components, and
 * only then takes the step that starts them. Tests call the click and press handlers directly
 * instead of going through input, then step the clock to watch a button's rest run out. What they
 * observe is the hero's Health, the buttons' interactable flags, the weapons' active flags and the
 * motors' speeds.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/anim/Animator.h"
#include "platform/packages/thirdperson/ThirdPersonMotor.h"
#include "platform/ui/Button.h"
#include "player/GorillaPowers.h"
#include "player/HeroFixture.h"
#include "player/Powers.h"
#include "player/RobotPowers.h"

using namespace ib;

namespace {

class HeroPowers : public ::testing::Test {
protected:
    void SetUp() override {
        Entity& ui = *t.world.Find("/UI");
        rageButton = &MakeButton("Rage", ui);
        swapButton = &MakeButton("Swap", ui);
        runButton = &MakeButton("Run", ui);
        // Both forms get a motor, since the run power changes the speeds of the inactive form as
        // well.
        for (Entity* form : {&hero.gorilla, &hero.robot}) {
            form->AddComponent<Animator>().controller = "hero_gorilla.json";
            form->AddComponent<ThirdPersonMotor>().rootMotion = true;
        }
        weapon1 = &t.Create("Cannon", &hero.robot);
        weapon2 = &t.Create("Blaster", &hero.robot);
        // The starting state is weapon1 shown and weapon2 hidden. A swap is then visible as both
        // flags changing places.
        weapon2->SetActive(false);

        rage = &hero.player.AddComponent<GorillaPowers>();
        rage->rageModeButton = rageButton;
        swap = &hero.player.AddComponent<RobotPowers>();
        swap->weapon1 = weapon1;
        swap->weapon2 = weapon2;
        swap->weaponSwapButton = swapButton;
        run = &hero.player.AddComponent<Powers>();
        run->runButton = runButton;
        t.Step(0.02);
    }
    Entity& MakeButton(const std::string& name, Entity& parent) {
        Entity& e = t.Create(name, &parent);
        e.AddComponent<Button>();
        e.SetActive(false);  // each power shows its own button when it starts
        return e;
    }
    bool Interactable(Entity& button) { return button.RequireComponent<Button>().interactable; }
    Health& HeroHealth() { return hero.player.RequireComponent<Health>(); }
    // Crouch speed comes last, at index 6, so a test can loop over indices 0 to 5 for the speeds
    // that running scales and check crouching apart. Keep that order when adding a speed.
    static std::array<float, 7> Speeds(const ThirdPersonMotor& m) {
        return {m.freeWalkSpeed,      m.freeRunningSpeed,  m.freeSprintSpeed, m.strafeWalkSpeed,
                m.strafeRunningSpeed, m.strafeSprintSpeed, m.crouchSpeed};
    }

    // Members are initialised in declaration order, and the hero is built from t, so t has to stay
    // above it.
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    Entity *rageButton, *swapButton, *runButton, *weapon1, *weapon2;
    GorillaPowers* rage;
    RobotPowers* swap;
    Powers* run;
};

TEST_F(HeroPowers, ButtonsAreShownWhenThePowersStart) {
    EXPECT_TRUE(rageButton->activeSelf());
    EXPECT_TRUE(swapButton->activeSelf());
    EXPECT_TRUE(runButton->activeSelf());
}

TEST_F(HeroPowers, RageRefillsHealthAtOnceAndRestsTheButtonForItsCooldown) {
    HeroHealth().SetCurrentHealth(37);
    rage->OnClick_RageMode();
    EXPECT_EQ(HeroHealth().CurrentHealth(), 100);
    EXPECT_EQ(hero.gorilla.RequireComponent<Animator>().CurrentStateName(0), "RageMode");
    EXPECT_FALSE(Interactable(*rageButton));
    t.Step(0.5, 19);  // 9.5 s
    EXPECT_FALSE(Interactable(*rageButton));
    // Two more half-second steps bring the total to 10.5 s, so the cooldown must end between 9.5 s
    // and 10.5 s. The margins keep the test clear of the exact moment.
    t.Step(0.5, 2);
    EXPECT_TRUE(Interactable(*rageButton));
}

TEST_F(HeroPowers, NoPowerActsOnceTheHeroIsDead) {
    HeroHealth().TakeDamage(150);
    ASSERT_TRUE(HeroHealth().isDead);
    const auto speeds = Speeds(hero.gorilla.RequireComponent<ThirdPersonMotor>());
    // The amount stands at 100 - 150 = -50. A refill would raise it to 100, and a power that acted
    // would also rest its button, so the unchanged amount and the still interactable buttons show
    // that each call returned without effect.
    rage->EnableRageMode();
    swap->OnClick_SwapWeapons();
    run->OnPressed_RunButton();
    EXPECT_EQ(HeroHealth().CurrentHealth(), -50);
    EXPECT_TRUE(Interactable(*rageButton));
    EXPECT_NE(hero.gorilla.RequireComponent<Animator>().CurrentStateName(), "RageMode");
    EXPECT_TRUE(weapon1->activeSelf());
    EXPECT_FALSE(weapon2->activeSelf());
    EXPECT_TRUE(Interactable(*swapButton));
    EXPECT_EQ(Speeds(hero.gorilla.RequireComponent<ThirdPersonMotor>()), speeds);
    HeroHealth().TakeDamage(10);  // the dead ignore damage
    EXPECT_EQ(HeroHealth().CurrentHealth(), -50);
}

TEST_F(HeroPowers, SwapExchangesTheWeaponsAndTheButtonRestsSixSeconds) {
    swap->OnClick_SwapWeapons();
    EXPECT_FALSE(weapon1->activeSelf());
    EXPECT_TRUE(weapon2->activeSelf());
    EXPECT_FALSE(Interactable(*swapButton));
    // Eleven steps make 5.5 s, just short of the rest, and two more make 6.5 s, just past it.
    t.Step(0.5, 11);
    EXPECT_FALSE(Interactable(*swapButton));
    t.Step(0.5, 2);
    EXPECT_TRUE(Interactable(*swapButton));
    swap->OnClick_SwapWeapons();
    EXPECT_TRUE(weapon1->activeSelf());
    EXPECT_FALSE(weapon2->activeSelf());
}

TEST_F(HeroPowers, RunScalesSixSpeedsOfBothFormsAndReleaseRestoresThemExactly) {
    auto& gorilla = hero.gorilla.RequireComponent<ThirdPersonMotor>();
    auto& robot = hero.robot.RequireComponent<ThirdPersonMotor>();  // inactive, scaled all the same
    robot.freeRunningSpeed = 0.7f;                                  // not a power of two itself
    const auto before = Speeds(gorilla), robotBefore = Speeds(robot);
    run->OnPressed_RunButton();
    // Each press doubles the speeds, so two presses give a factor of 4. The first release leaves a
    // factor of 2, which takes the robot's 0.7 to 1.4, and the second returns to the start.
    // Scaling by two is exact in binary floating point here, which is why the comparisons allow no
    // tolerance.
    run->OnPressed_RunButton();  // a second finger on the button
    auto quad = Speeds(gorilla);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(quad[i], before[i] * 4) << i;
    EXPECT_EQ(quad[6], before[6]) << "crouching is not sped up";
    run->OnReleased_RunButton();
    EXPECT_EQ(Speeds(robot)[1], 1.4f);
    run->OnReleased_RunButton();
    EXPECT_EQ(Speeds(gorilla), before);
    EXPECT_EQ(Speeds(robot), robotBefore);
}

}  // namespace
