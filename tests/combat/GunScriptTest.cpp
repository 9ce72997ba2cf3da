#include <gtest/gtest.h>

#include <cmath>

#include "EnemyFixture.h"
#include "platform/device/Random.h"

using namespace ib;

namespace {

// A gun 5 m above the floor; the hero (the gorilla, PlayerMain) 10 m ahead along +z at the
// same height, so that no shot meets the floor.
class GunScriptTest : public test::EnemyFixture {
protected:
    static constexpr Vec3 kMuzzle{0, 5, 0};
    static constexpr Vec3 kAim{0, 5, 10};

    void SetUp() override {
        EnemyFixture::SetUp();
        Random::SetSeed(1);
        Entity& e = t.Create("Gun");
        e.transform().SetPosition(kMuzzle);
        sound = &e.AddComponent<AudioSource>();
        flash = &t.Create("Muzzle", &e).AddComponent<ParticleEffect>();
        flash->playOnEnable = false;
        gun = &e.AddComponent<GunScript>();
        gun->MuzzleFlash = flash;
        gun->FireSound = "laser.wav";
        gun->Impact = "BulletImpact.json";
        gun->Damage = 5;
        PlaceHero(kAim);
        t.Step(kDt);
    }
    /// Calls Shoot at game time `time`; returns whether a shot left (sound, flash and cooldown).
    bool ShootAt(double time) {
        t.world.clock().time = time;
        sound->Stop();
        flash->Stop();
        const double before = gun->NextTimeToFire;
        gun->Shoot();
        const bool fired = gun->NextTimeToFire != before;
        EXPECT_EQ(sound->isPlaying(), fired) << time;
        EXPECT_EQ(flash->isPlaying(), fired) << time;
        return fired;
    }
    Entity& Target(const std::string& tag, Vec3 at, Entity* parent = nullptr) {
        Entity& e = t.Create("Target", parent);
        e.SetTag(tag);
        e.transform().SetPosition(at);
        e.AddComponent<BoxCollider>().size = {4, 4, 1};
        return e;
    }
    float HeroHealth() { return hero.player.RequireComponent<Health>().CurrentHealth(); }

    AudioSource* sound;
    ParticleEffect* flash;
    GunScript* gun;
};

TEST_F(GunScriptTest, FiresAtMostFireRateTimesASecondOfGameTime) {
    EXPECT_EQ(gun->GunPlay.Get(), sound);
    EXPECT_EQ(sound->clip, "laser.wav");
    gun->FireRate = 2;
    struct Case {
        double time;
        bool fires;
        double nextAfter;
    };
    const Case cases[] = {
        {0.4, false, 0.5},    {0.5, false, 0.5},    // nothing in the first half second
        {10.0, true, 10.5},   {10.5, false, 10.5},  // strictly later than the cooldown
        {10.51, true, 11.01},
    };
    for (const Case& c : cases) {
        gun->fwd = Vec3(0);
        EXPECT_EQ(ShootAt(c.time), c.fires) << c.time;
        EXPECT_DOUBLE_EQ(gun->NextTimeToFire, c.nextAfter) << c.time;
        EXPECT_EQ(gun->fwd, Vec3(0, 0, 10)) << "aims on every call, " << c.time;
    }
    gun->FireRate = 0;
    EXPECT_FALSE(ShootAt(100));
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(GunScriptTest, TheAimErrorOnlyEverPullsTowardTheNegativeAxes) {
    // A wide shield on the hero, facing +x, whose near face is 10 m ahead: every shot hits it,
    // and where shows the error. Origin kMuzzle + (0, 1, 0), direction (a, b, 10 + c) with a, b, c
    // in {-1, 0}: hits at x in {0, -1, -10/9}, y - 6 in {0, -1, -10/9}.
    Entity& shield = Target("Player", kAim + Vec3(0, 1, 0.5f), &hero.gorilla);
    shield.transform().SetEulerAngles({0, 90, 0});
    shield.RequireComponent<BoxCollider>().size = {1, 20, 20};  // thin along its own x: world z
    t.Step(kDt);
    gun->Damage = 0.25f;
    const float health = HeroHealth();
    const int shots = 200;
    bool straight = false, pulledLeft = false, pulledDown = false;
    for (int i = 0; i < shots; ++i) {
        ASSERT_TRUE(ShootAt(1 + 2.0 * i));
        ASSERT_TRUE(gun->temporaryImpact) << "shot " << i;
        const Entity& impact = *gun->temporaryImpact;
        const Vec3 p = impact.transform().position();
        EXPECT_NEAR(p.z, 10, 1e-3);
        EXPECT_TRUE(std::fabs(p.x) < 1e-3f || std::fabs(p.x + 1) < 1e-3f ||
                    std::fabs(p.x + 10.0f / 9) < 1e-3f)
            << p.x;
        const float dy = p.y - 6;
        EXPECT_TRUE(std::fabs(dy) < 1e-3f || std::fabs(dy + 1) < 1e-3f || std::fabs(dy + 10.0f / 9) < 1e-3f)
            << p.y;
        straight |= std::fabs(p.x) < 1e-3f && std::fabs(dy) < 1e-3f;  // parallel to the aim, one metre up
        pulledLeft |= p.x < -0.5f;
        pulledDown |= dy < -0.5f;
        EXPECT_GT(glm::dot(impact.transform().forward(), Vec3(1, 0, 0)), 0.999f)
            << "along the shield's facing";
    }
    EXPECT_TRUE(straight && pulledLeft && pulledDown);
    EXPECT_FLOAT_EQ(HeroHealth(), health - shots * 0.25f);
}

TEST_F(GunScriptTest, OnlyTheHeroTakesDamageAndOnlyTheHeroOrTheBikeShowAnImpact) {
    enum class Body { None, Static, Damageable, OnCarBody, OnUntaggedBody };
    struct Case {
        const char* name;
        Body body;
        const char* tag;  // of the collider's own entity
        bool damages;
        bool impact;
    };
    const Case cases[] = {
        {"the hero", Body::Damageable, "Player", true, true},
        {"a hero part without health", Body::Static, "Player", false, true},
        {"the motorbike, struck on an untagged part", Body::OnCarBody, "Untagged", false, true},
        {"a hero-tagged part of an untagged body", Body::OnUntaggedBody, "Player", false, false},
        {"a wall", Body::Static, "Untagged", false, false},
        {"nothing", Body::None, "", false, false},
    };
    double time = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* root = nullptr;
        if (c.body == Body::OnCarBody || c.body == Body::OnUntaggedBody) {
            root = &t.Create("Vehicle");
            root->SetTag(c.body == Body::OnCarBody ? "Car" : "Untagged");
            root->transform().SetPosition(kAim + Vec3(0, 1, 0));
            Rigidbody& rb = root->AddComponent<Rigidbody>();
            rb.isKinematic = true;
            Entity& part = Target(c.tag, kAim + Vec3(0, 1, 0), root);
            part.AddComponent<Health>();
        } else if (c.body != Body::None) {
            root = &Target(c.tag, kAim + Vec3(0, 1, 0));
            if (c.body == Body::Damageable) root->AddComponent<Health>();
        }
        t.Step(kDt);
        const Ref<Health> health = root ? root->GetComponentInChildren<Health>() : Ref<Health>();
        gun->temporaryImpact = nullptr;
        time += 2;
        ASSERT_TRUE(ShootAt(time));  // every shot spends the cooldown, the sound and the flash
        if (health) {
            EXPECT_FLOAT_EQ(health->CurrentHealth(), c.damages ? 95 : 100);
        }
        EXPECT_EQ(static_cast<bool>(gun->temporaryImpact), c.impact);
        if (root) t.world.Destroy(*root);
        t.Step(kDt);
    }
}

TEST_F(GunScriptTest, EachImpactLivesTwoSecondsOfItsOwnAndIsThenReused) {
    Target("Player", kAim + Vec3(0, 1, 0), &hero.gorilla);
    gun->FireRate = 2;
    t.Step(0.1, 10);  // past the first half second
    ASSERT_TRUE(ShootAt(Time::Now()));
    Ref<Entity> first = gun->temporaryImpact;
    t.Step(0.1, 10);
    ASSERT_TRUE(ShootAt(Time::Now()));
    Ref<Entity> second = gun->temporaryImpact;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    t.Step(0.1, 9);
    EXPECT_TRUE(gun->impacts().IsLive(*first) && gun->impacts().IsLive(*second));
    t.Step(0.1, 2);
    EXPECT_FALSE(gun->impacts().IsLive(*first));
    EXPECT_EQ(first->RequireComponent<ParticleEffect>().particleCount(), 0u)
        << "a retired impact shows nothing";
    EXPECT_TRUE(gun->impacts().IsLive(*second));
    EXPECT_EQ(gun->temporaryImpact.Get(), second.Get());

    // The next shot takes the retired copy, moved to the new hit and playing again.
    first->transform().SetPosition({50, 50, 50});
    ASSERT_TRUE(ShootAt(Time::Now()));
    EXPECT_EQ(gun->temporaryImpact.Get(), first.Get());
    EXPECT_TRUE(gun->impacts().IsLive(*first));
    EXPECT_NEAR(glm::distance(first->transform().position(), second->transform().position()), 0, 2);
    t.Step(kDt);
    EXPECT_GT(first->RequireComponent<ParticleEffect>().particleCount(), 0u) << "its burst flies again";

    // Under steady fire the pool stops growing: as many copies as live at a time.
    for (int i = 0; i < 40; ++i) {
        t.Step(0.1, 6);
        ASSERT_TRUE(ShootAt(Time::Now()));
    }
    EXPECT_LE(gun->impacts().size(), 5u);
    const size_t copies = gun->impacts().size();
    const size_t entities = t.world.entityCount();
    for (int i = 0; i < 40; ++i) {
        t.Step(0.1, 6);
        ASSERT_TRUE(ShootAt(Time::Now()));
    }
    EXPECT_EQ(gun->impacts().size(), copies);
    EXPECT_EQ(t.world.entityCount(), entities);
}

TEST_F(GunScriptTest, TheGunBuildsItsImpactsBeforeTheFightAndNoneUnderSteadyFire) {
    // One shot a second, each impact live for 2 s: three copies, none showing anything yet.
    ASSERT_EQ(gun->impacts().size(), 3u);
    t.Step(kDt, 5);
    int impacts = 0;
    for (const Ref<ParticleEffect>& effect : t.world.FindAll<ParticleEffect>()) {
        if (effect.Get() == flash) continue;
        ++impacts;
        EXPECT_EQ(effect->particleCount(), 0u) << effect->entity().name();
    }
    EXPECT_EQ(impacts, 3);
    Target("Player", kAim + Vec3(0, 1, 0), &hero.gorilla);
    t.Step(kDt);
    const size_t entities = t.world.entityCount();
    for (int i = 0; i < 20; ++i) {
        t.Step(0.1, 11);
        ASSERT_TRUE(ShootAt(Time::Now()));
        ASSERT_TRUE(gun->temporaryImpact);
    }
    EXPECT_EQ(gun->impacts().size(), 3u);
    EXPECT_EQ(t.world.entityCount(), entities);
}

TEST_F(GunScriptTest, GunsShareTheirImpactsWhichPlayOutWhenTheirGunIsGone) {
    // A second gun with the same impact adds what it may keep live to the one pool.
    GunScript& other = t.Create("OtherGun").AddComponent<GunScript>();
    other.Impact = gun->Impact;
    t.Step(kDt);
    EXPECT_EQ(&other.impacts(), &gun->impacts());
    EXPECT_EQ(gun->impacts().size(), 6u);

    Target("Player", kAim + Vec3(0, 1, 0), &hero.gorilla);
    t.Step(0.1, 10);
    ASSERT_TRUE(ShootAt(Time::Now()));
    Ref<Entity> impact = gun->temporaryImpact;
    ASSERT_TRUE(impact);
    t.world.Destroy(gun->entity());
    t.Step(kDt);
    ASSERT_TRUE(impact) << "an impact plays out without its gun";
    EXPECT_TRUE(other.impacts().IsLive(*impact));
    EXPECT_GT(impact->RequireComponent<ParticleEffect>().particleCount(), 0u);
    t.Step(0.1, 21);
    ASSERT_TRUE(impact);
    EXPECT_FALSE(other.impacts().IsLive(*impact)) << "and retires at the end of its time";
    EXPECT_EQ(other.impacts().size(), 6u);
}

TEST_F(GunScriptTest, EachShotsTracerRunsFromTheMuzzleAlongTheShotToWhereItEnds) {
    ParticleEffect& tracer = t.Create("Tracer", &gun->entity()).AddComponent<ParticleEffect>();
    tracer.playOnEnable = false;
    tracer.startSpeed = 60;
    gun->Tracer = tracer;
    gun->Range = 60;
    struct Case {
        const char* name;
        float wallAt;    // a wall this far ahead stops the shot (0: none)
        float expected;  // the tracer's reach [metres]
    } cases[] = {
        {"into a wall 4 m ahead", 4, 4}, {"into a wall 10 m ahead", 10, 10}, {"into nothing", 0, 60}};
    double time = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* wall = c.wallAt > 0 ? &Target("Untagged", kMuzzle + Vec3(0, 1, c.wallAt)) : nullptr;
        t.Step(kDt);
        tracer.Stop();
        time += 2;
        ASSERT_TRUE(ShootAt(time));
        EXPECT_TRUE(tracer.isPlaying());
        EXPECT_EQ(tracer.transform().position(), kMuzzle + Vec3(0, 1, 0));
        // Along the shot (its aim error tilts it a little off the straight line to the hero).
        EXPECT_GT(glm::dot(tracer.transform().forward(), Vec3(0, 0, 1)), 0.9f);
        EXPECT_NEAR(tracer.startLifetimeMultiplier * tracer.startSpeed, c.expected, 0.6f);
        if (wall) t.world.Destroy(*wall);
        t.Step(kDt);
    }
}

}  // namespace
