#include <gtest/gtest.h>

#include "combat/ImpactDamage.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/Health.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

struct Knock {
    const char* name;
    float speed;     // [m/s] of the contact
    float expected;  // health left of 100
};

class ImpactDamageCase : public ::testing::TestWithParam<Knock> {};

// Safe up to 3 m/s, then 10 points per m/s above that, taken from the Health of the hit body's
// ancestor, with a burst at the contact point.
TEST_P(ImpactDamageCase, HurtsByTheSpeedAboveTheSafeSpeed) {
    test::TestWorld t;
    Entity& plane = t.Create("Plane");
    auto& health = plane.AddComponent<Health>();
    Entity& hull = t.Create("Hull", &plane);
    auto& impact = hull.AddComponent<ImpactDamage>();
    impact.safeSpeed = 3;
    impact.damagePerSpeed = 10;
    auto& burst = t.Create("Wreck", &plane).AddComponent<ParticleEffect>();
    burst.Stop();  // it played as it was added
    impact.effect = &burst;
    t.Step(0.02);
    Collision hit;
    hit.relativeVelocity = Vec3(0, -GetParam().speed, 0);
    hit.point = Vec3(2, 0, 1);
    impact.OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(health.CurrentHealth(), GetParam().expected);
    // The crash is seen where it happens; a harmless touch shows nothing.
    const bool hurt = GetParam().expected < 100;
    EXPECT_EQ(burst.isPlaying(), hurt);
    if (hurt) {
        EXPECT_EQ(burst.transform().position(), hit.point);
    }
}

INSTANTIATE_TEST_SUITE_P(Knocks, ImpactDamageCase,
                         ::testing::Values(Knock{"Touch", 1, 100}, Knock{"AtTheSafeSpeed", 3, 100},
                                           Knock{"Bump", 5, 80}, Knock{"Crash", 18, -50}),
                         [](const auto& knock) { return std::string(knock.param.name); });

TEST(ImpactDamage, AnAircraftFlownIntoTheGroundIsDestroyedAndASlowLandingDoesNoHarm) {
    test::TestWorld t;
    Entity& ground = t.Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {50, 1, 50};
    // A body without gravity at `x`, 3 m up, sent down at `speed` [m/s].
    auto dive = [&t](const char* name, float x, float speed) -> Health& {
        Entity& plane = t.Create(name);
        plane.transform().SetPosition({x, 3, 0});
        plane.AddComponent<BoxCollider>().size = {1.6f, 1, 3.4f};
        auto& body = plane.AddComponent<Rigidbody>();
        body.useGravity = false;
        auto& health = plane.AddComponent<Health>();
        plane.AddComponent<ImpactDamage>();
        t.Step(0.02);
        body.SetVelocity({0, -speed, 0});
        return health;
    };
    Health& crashed = dive("Plane", 0, 18);
    Health& landed = dive("Glider", 10, 2);
    t.Step(0.02, 100);
    EXPECT_TRUE(crashed.isDead);
    EXPECT_FLOAT_EQ(landed.CurrentHealth(), 100);
}

}  // namespace
