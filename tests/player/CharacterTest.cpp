#include <gtest/gtest.h>

#include "platform/packages/tween/Tween.h"
#include "player/HeroFixture.h"

using namespace ib;

namespace {

class AutoAim : public ::testing::Test {
protected:
    test::TestWorld t;
    test::Hero hero = test::Hero::Build(t);
    Entity& CrossHair() { return *hero.hub.crossHiar; }
    Entity& EnemyBar() { return hero.hub.enemyHealthSlider->entity(); }
    void UntilFirstPass() { t.Step(0.25, 5); }  // starts in the first frame, first pass 1 s later
};

TEST_F(AutoAim, NoEnemiesDropsTheAimAndCentresTheCrossHair) {
    Screen::SetSize(1081, 1921);
    UntilFirstPass();
    EXPECT_FALSE(hero.hub.aiming);
    EXPECT_FALSE(CrossHair().activeSelf());
    EXPECT_EQ(CrossHair().transform().position(), Vec3(540, 960, 0));
    EXPECT_TRUE(EnemyBar().activeSelf());  // left as the scene had it
    EXPECT_EQ(hero.hub.direction, hero.player.transform().forward() * 10.0f);
}

TEST_F(AutoAim, RangeIsTestedFromTheCurrentFormAndTheLimitHolds) {
    struct Case {
        float distance;
        bool aims;
    };
    for (Case c : {Case{60, true}, Case{60.5f, false}}) {
        test::TestWorld w;
        test::Hero h = test::Hero::Build(w);
        h.Enemy("E", {0, 0, c.distance});
        w.Step(0.25, 5);
        EXPECT_EQ(h.hub.aiming, c.aims) << c.distance;
        EXPECT_TRUE(h.hub.nearestEnemy) << c.distance;
        EXPECT_EQ(h.hub.enemyHealthSlider->entity().activeSelf(), c.aims) << c.distance;
        EXPECT_EQ(h.hub.crossHiar->activeSelf(), c.aims) << c.distance;
    }
}

TEST_F(AutoAim, ChoosesByTheCurrentFormsPositionAndTheLaterOfEqualEnemies) {
    // The form walked off; the hub object stays at the origin. The robot next to the form is the
    // threat, not the one next to where the hero started.
    hero.gorilla.transform().SetPosition({0, 0, 100});
    hero.Enemy("NearHub", {5, 0, 0});
    Entity& nearForm = hero.Enemy("NearForm", {0, 0, 95});
    UntilFirstPass();
    EXPECT_EQ(hero.hub.nearestEnemy.Get(), &nearForm);
    EXPECT_TRUE(hero.hub.aiming);
    EXPECT_EQ(hero.hub.direction, Vec3(0, 0, -5));

    test::TestWorld w;
    test::Hero h = test::Hero::Build(w);
    h.Enemy("First", {10, 0, 0});
    Entity& second = h.Enemy("Second", {-10, 0, 0});
    w.Step(0.25, 5);
    EXPECT_EQ(h.hub.nearestEnemy.Get(), &second);
    EXPECT_EQ(h.hub.direction, second.transform().position() - h.gorilla.transform().position());
}

TEST_F(AutoAim, LockOnSoundPlaysOnlyWhenTheAimIsTaken) {
    Entity& enemy = hero.Enemy("E", {0, 0, 20});
    UntilFirstPass();
    EXPECT_TRUE(hero.hub.aiming);
    EXPECT_TRUE(hero.locked.isPlaying());
    hero.locked.Stop();
    t.Step(0.25, 4);  // two more passes, still aiming
    EXPECT_FALSE(hero.locked.isPlaying());
    enemy.RequireComponent<Health>().TakeDamage(1000);
    t.Step(0.25, 2);
    EXPECT_FALSE(hero.hub.aiming);
    enemy.RequireComponent<Health>().isDead = false;
    t.Step(0.25, 2);
    EXPECT_TRUE(hero.locked.isPlaying());  // taken anew
}

TEST_F(AutoAim, CrossHairTweensOntoTheTargetAndDisabledAimFreezesEverything) {
    hero.Enemy("E", {0, 0, 20});
    UntilFirstPass();
    EXPECT_TRUE(Tween::IsTweening(CrossHair()));
    t.Step(0.25, 2);
    Vec3 expected = Camera::main()->WorldToScreenPoint({0, 1, 20});
    EXPECT_NEAR(CrossHair().transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(CrossHair().transform().position().y, expected.y, 1e-3);

    hero.hub.enableAutoAim = false;
    Vec3 direction = hero.hub.direction;
    Ref<Entity> nearest = hero.hub.nearestEnemy;
    Vec3 cross = CrossHair().transform().position();
    t.world.Destroy(*nearest);  // even with the target gone, disabled passes change nothing
    t.Step(0.25, 6);
    EXPECT_TRUE(hero.hub.aiming);
    EXPECT_EQ(hero.hub.direction, direction);
    EXPECT_EQ(CrossHair().transform().position(), cross);
    EXPECT_TRUE(CrossHair().activeSelf());
}

TEST_F(AutoAim, SwappingTwiceReturnsToTheGorillaAndTheMapFollows) {
    t.Step(0.25);
    EXPECT_EQ(hero.hub.currentController.Get(), &hero.gorilla);
    hero.hub.SwapController();
    EXPECT_EQ(hero.hub.map->target.Get(), &hero.robot);
    hero.hub.SwapController();
    EXPECT_EQ(hero.hub.currentController.Get(), &hero.gorilla);
    EXPECT_EQ(hero.hub.map->target.Get(), &hero.gorilla);
}

// The enemy bar shows the aimed-at enemy's own health from the first pass on it: a fresh enemy
// after a kill reads full, not as empty as the one before it was left.
TEST_F(AutoAim, TheEnemyBarShowsANewTargetsOwnHealth) {
    Entity& first = hero.Enemy("First", {0, 0, 10});
    Entity& second = hero.Enemy("Second", {0, 0, 30});
    UntilFirstPass();
    ASSERT_EQ(hero.hub.nearestEnemy.Get(), &first);
    first.RequireComponent<Health>().TakeDamage(60);
    hero.hub.enemyHealthSlider->SetValue(first.RequireComponent<Health>().CurrentHealth());  // as a hit does
    t.Step(0.25, 2);
    EXPECT_FLOAT_EQ(hero.hub.enemyHealthSlider->value, 40);  // the same target: the hit's value stays
    first.RequireComponent<Health>().TakeDamage(1000);
    hero.hub.enemyHealthSlider->SetValue(0);
    t.Step(0.25, 2);
    ASSERT_EQ(hero.hub.nearestEnemy.Get(), &second);
    EXPECT_FLOAT_EQ(hero.hub.enemyHealthSlider->value, 100);
}

}  // namespace
