/*
 * Checks how a gun paces its shots, switches between its two variants, aims, and what a hit or a
 * miss changes. Tests either hold the fire button through Hold, which steps frames and infers
 * shots from lost health, or call Shoot, Shoot2 and AimDirection directly, past the button and the
 * interval. The weapon's timer is the shared state: a test presets it to decide how soon a held
 * button fires. Button and time scale are global and must be put back.
 */
#include <gtest/gtest.h>

#include "combat/Weapon.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "player/HeroFixture.h"

using namespace ib;

namespace {

// The robot form holds the gun at the origin, pointing along +z; a robot enemy stands 10 m ahead.
class RobotWeapon : public ::testing::Test {
protected:
    void SetUp() override {
        Entity& sounds = *t.world.Find("/Sounds");
        fire = &t.Create("Fire", &sounds).AddComponent<AudioSource>();
        fire->clip = "shot.wav";
        sounds.RequireComponent<SoundManager>().fireSound = fire;
        hero.robot.SetActive(true);
        Entity& gun = t.Create("Gun", &hero.robot);
        gun.transform().SetPosition({0, 1, 0});
        weapon = &gun.AddComponent<Weapon>();
        weapon->power = 10;
        weapon->fireRate1 = 0.5f;
        weapon->fireRate2 = 0.2f;
        weapon->weapon1 = &t.Create("Cannon", &gun);
        weapon->weapon2 = &t.Create("Blaster", &gun);
        // Which variant fires depends on weapon2 being active, so every test starts on variant 1
        // with its 0.5 s interval.
        weapon->weapon2->SetActive(false);
        effect1 = &MakeEffect("Effect1");
        effect2 = &MakeEffect("Effect2");
        weapon->shootEffect = effect1;
        weapon->shoot2Effect = effect2;
        enemy = &Target("Enemy", 10);
        t.Step(0.02);
        // Cleared after the settling step, so that its 0.02 s does not count toward the first
        // interval.
        weapon->timer = 0;
    }
    // The button state is static and outlives the fixture; left down, it would make the next
    // test's gun fire during SetUp.
    void TearDown() override { VirtualInput::SetButton("Gun", false); }

    ParticleEffect& MakeEffect(const std::string& name) {
        auto& fx = t.Create(name, &hero.robot).AddComponent<ParticleEffect>();
        fx.playOnEnable = false;
        fx.startSpeed = 40;
        fx.startLifetimeMultiplier = 7;  // a value no shot in these tests gives
        return fx;
    }
    Entity& Target(const std::string& name, float z) {
        Entity& e = hero.Enemy(name, {0, 0, z});
        // A depth of 1 puts the near face half a metre before the target's position: 9.5 m away
        // for the enemy at 10 m.
        e.AddComponent<BoxCollider>().size = {1, 4, 1};
        return e;
    }
    float HealthOf(Entity& e) { return e.RequireComponent<Health>().CurrentHealth(); }
    // Holds the fire button for `frames` frames of `dt`; returns after which of them the enemy lost health.
    std::vector<int> Hold(double dt, int frames) {
        VirtualInput::SetButton("Gun", true);
        std::vector<int> shots;
        for (int i = 1; i <= frames; ++i) {
            float before = HealthOf(*enemy);
            t.Step(dt);
            // A shot shows only as lost health, so the enemy must stand in the line of fire.
            // Frames count from 1.
            if (HealthOf(*enemy) < before) shots.push_back(i);
        }
        return shots;
    }

    // Members are built in declaration order: the world must come before the hero, which is built
    // in it.
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    AudioSource* fire;
    Weapon* weapon;
    ParticleEffect *effect1, *effect2;
    Entity* enemy;
};

TEST_F(RobotWeapon, FiresWhenTheIntervalIsStrictlyExceeded) {
    // 0.25 s frames against a 0.5 s interval: a timer of exactly 0.5 does not fire, 0.75 does.
    EXPECT_EQ(Hold(0.25, 6), (std::vector<int>{3, 6}));
    EXPECT_TRUE(t.log.Contains("Shooting weapon 1"));
}

TEST_F(RobotWeapon, FirstFrameOfAPressFiresAfterALongPause) {
    VirtualInput::SetButton("Gun", false);
    // Twenty frames of 0.25 s make 5 s, ten times the interval, yet the enemy keeps its 100
    // health.
    t.Step(0.25, 20);  // the timer runs on while the button is up
    EXPECT_EQ(HealthOf(*enemy), 100);
    EXPECT_EQ(Hold(0.25, 1), std::vector<int>{1});
}

TEST_F(RobotWeapon, SwappedVariantCountsItsIntervalFromTheLastShotOfEither) {
    weapon->timer = 1;
    EXPECT_EQ(Hold(0.1, 1), std::vector<int>{1});  // variant 1 fires
    weapon->weapon2->SetActive(true);
    EXPECT_EQ(Hold(0.1, 3), std::vector<int>{3});  // 0.1, 0.2 (not above 0.2), 0.3
    EXPECT_TRUE(effect2->isPlaying());
    EXPECT_TRUE(t.log.Contains("Shooting weapon 2"));
}

TEST_F(RobotWeapon, HitDamagesOnlyTheFirstTargetAndShapesTheTracer) {
    Entity& behind = Target("Behind", 15);
    // Health of 5 against a power of 10 ends at -5, which shows that health is not clamped at
    // zero.
    enemy->RequireComponent<Health>().startingHealth = 5;
    enemy->RequireComponent<Health>().SetCurrentHealth(5);
    hero.hub.enemyHealthSlider->SetValue(50);
    weapon->Shoot({0, 0, 1});
    EXPECT_EQ(HealthOf(*enemy), -5);
    EXPECT_EQ(HealthOf(behind), 100);
    EXPECT_FLOAT_EQ(hero.hub.enemyHealthSlider->value, 0);  // set to -5, shown as the bar's minimum
    // The near face of the target is 9.5 m from the muzzle; particles at 40 m/s die there.
    EXPECT_NEAR(effect1->startLifetimeMultiplier, 9.5f / 40, 1e-3);
    EXPECT_TRUE(effect1->isPlaying());
    EXPECT_EQ(effect1->transform().position(), Vec3(0, 1, 0));
    EXPECT_NEAR(glm::dot(effect1->transform().forward(), Vec3(0, 0, 1)), 1, 1e-5);
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_EQ(weapon->timer, 0);
}

TEST_F(RobotWeapon, MissesAndUndamageableHits) {
    hero.hub.enemyHealthSlider->SetValue(42);
    // A value other than 0 makes the check below meaningful: a shot restarts the interval even
    // when it hits nothing.
    weapon->timer = 3;
    weapon->Shoot({1, 0, 0});  // nothing that way
    EXPECT_TRUE(effect1->isPlaying());
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_EQ(weapon->timer, 0);
    EXPECT_EQ(effect1->startLifetimeMultiplier, 7);  // a miss keeps the last hit's value
    EXPECT_EQ(hero.hub.enemyHealthSlider->value, 42);

    Entity& wall = t.Create("Wall");
    // The wall is 2 m deep around z = -4, so its near face is at z = -3, 3 m from the gun: 3 / 40
    // = 0.075 s of particle life.
    wall.transform().SetPosition({0, 1, -4});
    wall.AddComponent<BoxCollider>().size = {4, 4, 2};
    t.Step(0.02);
    weapon->Shoot2({0, 0, -1});
    EXPECT_NEAR(effect2->startLifetimeMultiplier, 3.0f / 40, 1e-3);  // the wall still shapes the tracer
    EXPECT_EQ(hero.hub.enemyHealthSlider->value, 42);
    EXPECT_EQ(HealthOf(*enemy), 100);
}

TEST_F(RobotWeapon, PausedGameHoldsFire) {
    // Far above the 0.5 s interval, so nothing but the pause can hold the shots back.
    weapon->timer = 5;
    Time::SetScale(0);
    EXPECT_TRUE(Hold(0.25, 3).empty());
    Time::SetScale(1);
    EXPECT_EQ(Hold(0.25, 1), std::vector<int>{1});
}

TEST_F(RobotWeapon, WithATargetLockedTheShotLeavesTowardItsBodyWhateverWayTheGunPoints) {
    Entity& gun = weapon->entity();
    Entity& side = Target("Side", 10);
    // Seen from the gun the target lies 3 m aside and 10 m ahead, so the expected direction is
    // about (0.29, 0, 0.96). It is level, although the gun is 1 m above the target's origin.
    side.transform().SetPosition({3, 0, 10});
    t.Step(0.02);
    struct Case {
        const char* name;
        bool locked;
        Entity* target;
        Vec3 expected;
    } cases[] = {
        {"nothing locked: along the gun", false, nullptr, {0, 0, 1}},
        {"a target off the gun's line: toward its body", true, &side, glm::normalize(Vec3(3, 0, 10))},
        {"a target behind the gun: along the gun", true, enemy, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy goes behind the gun just for the last case; the lock stays on, but the aim
        // falls back to the gun's own forward.
        if (c.target == enemy) enemy->transform().SetPosition({0, 0, -10});
        hero.hub.aiming = c.locked;
        hero.hub.nearestEnemy = c.target ? Ref<Entity>(c.target) : Ref<Entity>();
        const Vec3 got = weapon->AimDirection();
        EXPECT_NEAR(glm::distance(got, c.expected), 0, 1e-3f) << got.x << ", " << got.y << ", " << got.z;
    }
    EXPECT_EQ(gun.transform().position(), Vec3(0, 1, 0));
}

}  // namespace
