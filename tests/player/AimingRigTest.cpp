#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/packages/thirdperson/ThirdPersonMotor.h"
#include "platform/physics/Rigidbody.h"
#include "player/GorillaAiming.h"
#include "player/HeroFixture.h"
#include "player/gorillaControllerPlayground.h"
#include "player/robotAiming.h"

using namespace ib;

namespace {

float Yaw(const Entity& e) {
    const Vec3 f = e.transform().forward();
    return std::atan2(f.x, f.z) * Math::Rad2Deg;
}

// Both forms as the level scene has them: a root-motion motor and the form's rig.
struct RiggedHero {
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    ThirdPersonMotor& gorillaMotor = Rig<GorillaAiming>(hero.gorilla);
    ThirdPersonMotor& robotMotor = Rig<robotAiming>(hero.robot);

    template <class R>
    static ThirdPersonMotor& Rig(Entity& form) {
        auto& motor = form.AddComponent<ThirdPersonMotor>();
        motor.rootMotion = true;
        motor.rotationSpeed = 90;
        motor.lockMovement = true;  // as a melee blow leaves it
        form.AddComponent<R>();
        return motor;
    }
    // The hub starts in the first frame and makes its first auto-aim pass 1 s later, at the end of
    // frame 11; the rigs act from the next frame's OnFrame, the motor turns from the frame after.
    void UntilFirstAim() { t.Step(0.1, 11); }
};

struct RigCase {
    const char* name;
    bool withEnemy;
    Vec3 enemyAt;
    bool acts;
};

class FormRig : public ::testing::TestWithParam<RigCase> {};

TEST_P(FormRig, UnlocksAndTurnsTheFormOnlyWhileTheHubAims) {
    const RigCase c = GetParam();
    RiggedHero h;
    if (c.withEnemy) h.hero.Enemy("Robot1", c.enemyAt);
    h.UntilFirstAim();
    EXPECT_EQ(h.hero.hub.aiming, c.acts);
    EXPECT_EQ(static_cast<bool>(h.hero.hub.nearestEnemy), c.withEnemy)
        << "out of range keeps the enemy chosen";
    h.t.Step(0.1, 5);  // four of these frames turn: 0.4 s at 90°/s
    EXPECT_EQ(h.gorillaMotor.lockMovement, !c.acts);
    EXPECT_NEAR(Yaw(h.hero.gorilla), c.acts ? 36 : 0, 0.5f);
    h.t.Step(0.1, 10);
    EXPECT_NEAR(Yaw(h.hero.gorilla), c.acts ? 90 : 0, 0.5f);
    EXPECT_TRUE(h.robotMotor.lockMovement) << "the hidden form's rig does nothing";
    EXPECT_EQ(h.t.Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormRig,
                         ::testing::Values(RigCase{"NoEnemy", false, {}, false},
                                           RigCase{"EnemyToTheRight", true, {10, 0, 0}, true},
                                           RigCase{"EnemyOutOfRange", true, {100, 0, 0}, false}),
                         [](const ::testing::TestParamInfo<RigCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(AimingRigs, RigStopsWhenTheAimIsDroppedOrTheEnemyIsGone) {
    RiggedHero h;
    Entity& enemy = h.hero.Enemy("Robot1", {10, 0, 0});
    h.UntilFirstAim();
    ASSERT_TRUE(h.hero.hub.aiming);

    enemy.transform().SetPosition({100, 0, 0});  // runs off: the next pass drops the aim
    h.t.Step(0.1, 5);
    ASSERT_FALSE(h.hero.hub.aiming);
    ASSERT_TRUE(h.hero.hub.nearestEnemy);
    h.gorillaMotor.lockMovement = true;
    h.t.Step(0.1, 2);
    EXPECT_TRUE(h.gorillaMotor.lockMovement);

    enemy.transform().SetPosition({-10, 0, 0});
    h.t.Step(0.1, 5);
    ASSERT_TRUE(h.hero.hub.aiming);
    h.t.world.Destroy(enemy);  // still the hub's aim until its next pass
    h.gorillaMotor.lockMovement = true;
    h.t.Step(0.1);
    EXPECT_TRUE(h.hero.hub.aiming);
    EXPECT_TRUE(h.gorillaMotor.lockMovement);
    EXPECT_EQ(h.t.Errors(), 0u);
}

TEST(AimingRigs, AfterAChangeOfFormTheNewFormsRigTakesOver) {
    RiggedHero h;
    h.hero.Enemy("Robot1", {0, 0, -10});  // behind the hero
    h.UntilFirstAim();
    h.hero.gorilla.SetActive(false);
    h.hero.robot.SetActive(true);
    h.hero.hub.SwapController();
    h.t.Step(0.1, 25);
    EXPECT_FALSE(h.robotMotor.lockMovement);
    EXPECT_NEAR(std::fabs(Yaw(h.hero.robot)), 180, 0.5f);
    const float gorillaYaw = Yaw(h.hero.gorilla);
    h.t.Step(0.1, 5);
    EXPECT_EQ(Yaw(h.hero.gorilla), gorillaYaw) << "the hidden gorilla stands still";
    EXPECT_EQ(h.t.Errors(), 0u);
}

TEST(gorillaControllerPlayground, PushesItsBodyWithTheEngineAxesInWorldAxes) {
    test::TestWorld t;
    Entity& cam = t.Create("Camera");
    cam.transform().SetEulerAngles(Vec3(30, 135, 0));
    Entity& mover = t.Create("Gorilla");
    mover.transform().SetEulerAngles(Vec3(0, -60, 0));
    auto& body = mover.AddComponent<Rigidbody>();
    body.mass = 4;
    body.useGravity = false;
    mover.AddComponent<gorillaControllerPlayground>();
    InputSystem& input = InputSystem::Of(t.world);
    input.SetGamepadAxis(GamepadAxis::LeftX, 1);
    input.SetGamepadAxis(GamepadAxis::LeftY, 1);
    t.Step(0.02, 50);  // 1 s of the force (2, 0, 2) on 4 kg
    const Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, 0.5f, 1e-3f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(v.z, 0.5f, 1e-3f);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
