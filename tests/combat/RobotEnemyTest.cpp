#include <gtest/gtest.h>

#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/HeroFixture.h"

using namespace ib;

namespace {

class RobotEnemy : public ::testing::Test {
protected:
    void SetUp() override {
        Entity& sounds = *t.world.Find("/Sounds");
        auto& punch = t.Create("Punch", &sounds).AddComponent<AudioSource>();
        punch.clip = "punch.wav";
        sounds.RequireComponent<SoundManager>().punchSound = &punch;
        robot = &hero.Enemy("Robot", {0, 0, 3});
        robot->AddComponent<Rigidbody>().useGravity = false;
        fist = &t.Create("Fist", &hero.gorilla).AddComponent<SphereCollider>();
        fist->isTrigger = true;
        fist->entity().AddComponent<MeleeHitBox>();
        body = &t.Create("Body", &hero.gorilla).AddComponent<SphereCollider>();
        t.Step(0.02);
    }
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    Entity* robot;
    Collider* fist;
    Collider* body;
};

TEST_F(RobotEnemy, ThreeBlowsLeaveEightyFiveAndPushAlongTheHerosFacing) {
    hero.gorilla.transform().SetEulerAngles({0, 90, 0});  // facing +x, whatever the blow's direction
    auto& ai = robot->RequireComponent<AIRobotCharacter>();
    for (int i = 0; i < 3; ++i) ai.OnTriggerEnter(*fist);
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
