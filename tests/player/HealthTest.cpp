/*
 * Drives a Health with blows through TakeDamage and checks three results: the remaining amount,
 * the isDead flag and the Die calls on Killable components among its descendants. The fixture
 * places one active and one inactive Killable under the hero, then takes a step so that the Health
 * starts before a test uses it. The last test builds a second world of its own, because the model
 * has to be in place before the Health starts, and follows the flash on the model's mesh parts as
 * the clock advances.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "player/Health.h"
#include "player/IKillable.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

struct Killable : Behaviour, IKillable {
    int deaths = 0;
    void Die() override { ++deaths; }
};

class HealthTest : public ::testing::Test {
protected:
    // Hero[Health] ─ Gorilla (active)[Killable] ─ Robot (inactive)[Killable]
    void SetUp() override {
        Entity& hero = t.Create("Hero");
        health = &hero.AddComponent<Health>();
        gorilla = &t.Create("Gorilla", &hero).AddComponent<Killable>();
        Entity& robotEntity = t.Create("Robot", &hero);
        robot = &robotEntity.AddComponent<Killable>();
        robotEntity.SetActive(false);
        t.Step(0.02);  // start: health = startingHealth
    }
    test::TestWorld t;
    Health* health;
    Killable *gorilla, *robot;
};

TEST_F(HealthTest, DamageSequences) {
    struct Case {
        std::vector<float> hits;
        float expected;
        bool dead;
    };
    const Case cases[] = {
        {{100}, 0, true},          {{30, 80}, -10, true},
        {{30, 80, 50}, -10, true},  // a dead health ignores damage
        {{-20}, 120, false},        // a negative amount heals past the start
        {{99.5f}, 0.5f, false},
    };
    // The cases share one fixture, so the flag, the amount and the gorilla's count are reset by
    // hand. Setting the amount alone would leave isDead true and the next case's hits would be
    // ignored. The robot's count is not reset, so the check after the loop covers the whole table.
    for (const auto& c : cases) {
        health->isDead = false;
        health->SetCurrentHealth(100);
        gorilla->deaths = 0;
        for (float h : c.hits) health->TakeDamage(h);
        EXPECT_FLOAT_EQ(health->CurrentHealth(), c.expected);
        EXPECT_EQ(health->isDead, c.dead);
        EXPECT_EQ(gorilla->deaths, c.dead ? 1 : 0);
    }
    EXPECT_EQ(robot->deaths, 0);  // the inactive form is never searched
}

TEST_F(HealthTest, RefillingADeadHealthDoesNotReviveIt) {
    health->TakeDamage(150);
    health->SetCurrentHealth(health->startingHealth);
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 100);
    EXPECT_TRUE(health->isDead);
    EXPECT_EQ(gorilla->deaths, 1);
}

}  // namespace

TEST_F(HealthTest, EachBlowFlashesTheModelsThatShowIt) {
    // Hero[Health] ─ Model[ModelRenderer]: the health finds the model at its start.
    test::TestWorld w;
    Entity& hero = w.Create("Hero");
    Health& h = hero.AddComponent<Health>();
    auto& model = w.Create("Model", &hero).AddComponent<ModelRenderer>();
    model.model = "crate.glb";
    ASSERT_TRUE(model.Build());
    w.Step(0.02);
    std::vector<Ref<MeshRenderer>> parts = hero.GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(parts.empty());
    auto glow = [&] { return parts.front()->FlashAmount(w.world.clock().time); };
    EXPECT_EQ(glow(), 0) << "no blow yet";
    h.TakeDamage(-5);
    EXPECT_EQ(glow(), 0) << "healing does not flash";
    h.TakeDamage(5);
    struct Case {
        double after;  // seconds since the blow
        float glow;
    };
    double elapsed = 0;
    // The glow fades linearly over 0.12 s: at 0.06 s it is 1 - 0.06/0.12 = 0.5, at 0.11 s it is
    // 1/12, and at 0.13 s it has ended. Times count from the blow, so each step advances only by
    // the difference from the case before.
    for (const Case& c : {Case{0, 1}, Case{0.06, 0.5f}, Case{0.11, 1 / 12.0f}, Case{0.13, 0}}) {
        SCOPED_TRACE(c.after);
        if (c.after > elapsed) w.Step(c.after - elapsed);
        elapsed = c.after;
        for (const Ref<MeshRenderer>& part : parts)
            EXPECT_NEAR(part->FlashAmount(w.world.clock().time), c.glow, 1e-3);
    }
}
