/*
 * Checks both sides of the fight between the hero and a robot. The first fixture hands colliders
 * straight to the robot's trigger handler and reads its health, push and sound. The second lets
 * the world run, so that the robot goes through chase, wind-up, strike and recovery by itself, and
 * then lists the conditions under which it must just stand. Both rely on the level and game
 * singletons being set up before the first step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "level/LevelManager.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/HeroFixture.h"
#include "state/GameManager.h"

using namespace ib;

namespace {

// Gives the hero two colliders that differ in what matters: the fist carries a MeleeHitBox, the
// body does not.
class RobotEnemy : public ::testing::Test {
protected:
    void SetUp() override {
        Entity& sounds = *t.world.Find("/Sounds");
        auto& punch = t.Create("Punch", &sounds).AddComponent<AudioSource>();
        punch.clip = "punch.wav";
        sounds.RequireComponent<SoundManager>().punchSound = &punch;
        robot = &hero.Enemy("Robot", {0, 0, 3});
        // Without gravity the robot's velocity stays exactly zero until a blow lands, which the
        // test with the plain collider compares against.
        robot->AddComponent<Rigidbody>().useGravity = false;
        fist = &t.Create("Fist", &hero.gorilla).AddComponent<SphereCollider>();
        fist->isTrigger = true;
        fist->entity().AddComponent<MeleeHitBox>();
        body = &t.Create("Body", &hero.gorilla).AddComponent<SphereCollider>();
        // One frame lets the new components start before a test calls their handlers.
        t.Step(0.02);
    }
    // The world has to be declared before the hero, because members are initialised in this order
    // and the hero is built inside it.
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    Entity* robot;
    Collider* fist;
    Collider* body;
};

TEST_F(RobotEnemy, ThreeBlowsLeaveEightyFiveAndPushAlongTheHerosFacing) {
    // The robot stands towards +z, so a push along the line between the two would show in z.
    // Turned to +x, the hero's facing is the only source of a push in x.
    hero.gorilla.transform().SetEulerAngles({0, 90, 0});  // facing +x, whatever the blow's direction
    auto& ai = robot->RequireComponent<AIRobotCharacter>();
    for (int i = 0; i < 3; ++i) ai.OnTriggerEnter(*fist);
    // Each blow costs 5, so three leave 100 - 15 = 85, and the enemy health bar must show the same
    // number.
    EXPECT_FLOAT_EQ(robot->RequireComponent<Health>().CurrentHealth(), 85);
    EXPECT_FLOAT_EQ(hero.hub.enemyHealthSlider->value, 85);
    Vec3 v = robot->RequireComponent<Rigidbody>().velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(v.z, 0, 1e-4);
    auto& punch = *SoundManager::Instance()->punchSound;
    EXPECT_TRUE(punch.isPlaying());
}

TEST_F(RobotEnemy, ColliderWithoutAHitBoxChangesNothing) {
    robot->RequireComponent<AIRobotCharacter>().OnTriggerEnter(*body);
    EXPECT_FLOAT_EQ(robot->RequireComponent<Health>().CurrentHealth(), 100);
    EXPECT_EQ(robot->RequireComponent<Rigidbody>().velocity(), Vec3(0));
    EXPECT_FALSE(SoundManager::Instance()->punchSound->isPlaying());
}

}  // namespace

namespace {

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

// A robot that fights back, on open ground without a walkable surface (it steers straight at the
// hero), with a level running.
class RobotThreat : public ::testing::Test {
public:
    void SetUp() override {
        LevelManager& level = LevelManager::Instance();
        level.PlayerMain = &hero.gorilla;
        // Zero objectives count as a won level and the status "Loose" as a lost one. Either would
        // make the robot stand, so one objective is left and the status is cleared.
        level.Objectives = 1;
        GameManager::Instance().GameStatus.clear();
        Entity& ground = t.Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        // One metre thick and centred at -0.5, so its top is at height 0, where the robot's hull
        // (2 m high, centred at 1) has its lower face.
        ground.AddComponent<BoxCollider>().size = {100, 1, 100};
        robot = &hero.Enemy("Robot", {0, 0, 10});
        robot->AddComponent<Rigidbody>().mass = 400;
        auto& hull = robot->AddComponent<BoxCollider>();
        hull.size = {1, 2, 1};
        hull.center = {0, 1, 0};
        tell = &t.Create("WindUp", robot);
        tell->SetActive(false);
        ai = &robot->RequireComponent<AIRobotCharacter>();
        ai->chaseDistance = 15;
        ai->speed = 3;
        ai->windUp = 0.8f;
        ai->strikeDamage = 7;
        ai->strikeCooldown = 1.0f;
        t.Step(kStep);
    }
    static constexpr double kStep = 1.0 / 60;
    float HeroHealth() { return hero.player.RequireComponent<Health>().CurrentHealth(); }
    float Gap() { return glm::distance(robot->transform().position(), hero.gorilla.transform().position()); }
    // Runs until the robot winds up a blow (at most `seconds`).
    void UntilWindUp(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep) && ai->mode() != AIRobotCharacter::Mode::WindUp;
             ++i)
            t.Step(kStep);
    }
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    Entity* robot;
    Entity* tell;
    AIRobotCharacter* ai;
};

TEST_F(RobotThreat, ClosesInWindsUpWithItsTellAndStrikesAHeroThatStays) {
    UntilWindUp(5);
    ASSERT_EQ(ai->mode(), AIRobotCharacter::Mode::WindUp);
    EXPECT_LT(Gap(), ai->strikeRange + 0.2f);
    EXPECT_TRUE(tell->activeSelf());
    EXPECT_FLOAT_EQ(HeroHealth(), 100);  // no harm before the wind-up ends
    // The wind-up of 0.8 s is about 48 frames; two more make sure that it has ended. The robot is
    // then still within its one second of recovery.
    t.Step(kStep, static_cast<int>(0.8 / kStep) + 2);
    // One strike of 7 from 100. A second one would leave 86.
    EXPECT_FLOAT_EQ(HeroHealth(), 93);
    EXPECT_FALSE(tell->activeSelf());
    EXPECT_EQ(ai->mode(), AIRobotCharacter::Mode::Recover);
}

TEST_F(RobotThreat, AHeroThatStepsAwayDuringTheWindUpIsNotHit) {
    UntilWindUp(5);
    ASSERT_EQ(ai->mode(), AIRobotCharacter::Mode::WindUp);
    // Three metres further from the robot, out of its reach. The wind-up still runs to its end and
    // the blow simply misses.
    hero.gorilla.transform().SetPosition(hero.gorilla.transform().position() + Vec3(0, 0, -3));
    t.Step(kStep, static_cast<int>(0.8 / kStep) + 2);
    EXPECT_FLOAT_EQ(HeroHealth(), 100);
    t.Step(kStep, static_cast<int>(1.0 / kStep) + 2);  // then it gives chase again
    EXPECT_EQ(ai->mode(), AIRobotCharacter::Mode::Chase);
}

// `set` changes the finished fixture just before the run. It is called from outside the class,
// which is why RobotThreat keeps its members public.
struct StandCase {
    const char* name;
    std::function<void(RobotThreat&)> set;
};

class RobotStands : public RobotThreat, public ::testing::WithParamInterface<StandCase> {};

TEST_P(RobotStands, AndNeitherMovesNorStrikes) {
    GetParam().set(*this);
    const Vec3 start = robot->transform().position();
    // Three seconds, in which a robot chasing at 3 m/s would cover up to 9 m, against the 5 cm
    // allowed here. Height is left out, so settling on the ground does not count as moving.
    t.Step(kStep, 180);
    EXPECT_LT(glm::distance(Flat(robot->transform().position()), Flat(start)), 0.05f);
    EXPECT_EQ(ai->mode(), AIRobotCharacter::Mode::Stand);
    EXPECT_FLOAT_EQ(HeroHealth(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    When, RobotStands,
    ::testing::Values(
        StandCase{"TheHeroIsBeyondTheChaseDistance",
                  [](RobotThreat& f) {
                      // Puts the hero 30 m from the robot, twice the chase distance of 15.
                      f.hero.gorilla.transform().SetPosition({0, 0, -20});
                  }},
        StandCase{"ItStandsItsGround", [](RobotThreat& f) { f.ai->chaseDistance = 0; }},
        StandCase{"TheLevelIsLost", [](RobotThreat&) { GameManager::Instance().GameStatus = "Loose"; }},
        StandCase{"TheLevelIsWon", [](RobotThreat&) { LevelManager::Instance().Objectives = 0; }},
        StandCase{"ItIsDown", [](RobotThreat& f) { f.robot->RequireComponent<Health>().TakeDamage(1000); }}),
    [](const ::testing::TestParamInfo<StandCase>& p) { return std::string(p.param.name); });

}  // namespace
