/*
 * Steps a ParticleEffect through simulated frames and checks how many particles it emits and
 * keeps, where they fly, and when it plays or rests. The usual path is to take an effect from
 * Quiet, set its fields, call Play, step the world and read the counts. Frames of 0.25 s add up
 * without rounding, so a boundary such as 1 s is met exactly. Several expected counts also depend
 * on the default cycle lasting one second.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/fx/ParticleEffect.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// An effect that emits nothing until a test sets it up and calls Play.
ParticleEffect& Quiet(test::TestWorld& t, const char* name = "Fx") {
    auto& fx = t.Create(name).AddComponent<ParticleEffect>();
    fx.Stop();
    fx.rateOverTime = 0;
    // Far longer than the tests run, so unless a test shortens it no particle dies and the live
    // count can be compared with the emitted count.
    fx.startLifetime = 100;
    return fx;
}

TEST(ParticleEffect, LifetimeIsStartLifetimeTimesItsMultiplier) {
    struct Case {
        float multiplier;
        int framesAlive;  // 0.25-s frames the burst survives
    };
    // A particle dies in the frame in which its age reaches its lifetime. With multiplier 2 the
    // burst is 1.75 s old after 7 frames and still lives; the 8th frame brings it to 2 s and
    // removes it.
    for (Case c : {Case{1, 3}, Case{2, 7}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.multiplier);
        test::TestWorld t;
        auto& fx = Quiet(t);
        fx.startLifetime = 1;
        fx.startLifetimeMultiplier = c.multiplier;
        // A burst lists its time in the cycle, its particle count, how often it repeats and the
        // interval between repeats.
        fx.bursts = {{0, 5, 1, 0}};
        fx.Play();
        t.Step(0.25, c.framesAlive);
        EXPECT_EQ(fx.particleCount(), 5u);
        EXPECT_FLOAT_EQ(fx.particles()[0].lifetime, c.multiplier);
        t.Step(0.25);
        EXPECT_EQ(fx.particleCount(), 0u);
    }
}

TEST(ParticleEffect, EmitsBurstsAndRateOverItsCycle) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool loop;
        int frames;
        double dt;
        uint64_t emitted;
    };
    // With a one-second cycle, a rate of 8 gives 8 particles even though the frames cover 2 s.
    // Looping for 2.5 s starts cycles at 0, 1 and 2 s, so a burst of 4 gives 12. A looping rate of
    // 3 earns 0.75 a frame, 7.5 in all, hence 7 whole particles: the fraction has to be kept from
    // frame to frame.
    const Case cases[] = {
        {"rate stops with the cycle", 8, {}, false, 8, 0.25, 8},
        {"rate in one long frame", 10, {}, false, 1, 5.0, 10},
        {"two bursts", 0, {{0, 5, 1, 0}, {0.5f, 3, 1, 0}}, false, 4, 0.25, 8},
        {"repeating burst", 0, {{0, 2, 3, 0.25f}}, false, 4, 0.25, 6},
        {"looping refires bursts", 0, {{0, 4, 1, 0}}, true, 10, 0.25, 12},
        {"looping rate carries over", 3, {}, true, 10, 0.25, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld t;
        auto& fx = Quiet(t);
        fx.rateOverTime = c.rate;
        fx.bursts = c.bursts;
        fx.loop = c.loop;
        fx.Play();
        t.Step(c.dt, c.frames);
        EXPECT_EQ(fx.emittedCount(), c.emitted);
        EXPECT_EQ(fx.particleCount(), c.emitted);
    }
}

TEST(ParticleEffect, MaxParticlesCapsThePoolWithoutReallocating) {
    test::TestWorld t;
    auto& fx = Quiet(t);
    fx.maxParticles = 20;
    fx.rateOverTime = 40;
    fx.loop = true;
    // The burst alone overfills the pool of 20 in the first frame. After that the rate asks for 10
    // more a frame and the loop fires the burst again, all against a full pool.
    fx.bursts = {{0, 50, 1, 0}};
    fx.Play();
    t.Step(0.25);
    // Taken once the pool is full; the same address after 8 more frames shows that the storage did
    // not move.
    const Particle* pool = fx.particles().data();
    t.Step(0.25, 8);
    EXPECT_EQ(fx.particleCount(), 20u);
    EXPECT_EQ(fx.particles().data(), pool);
}

TEST(ParticleEffect, ParticlesFlyAlongForwardUnderGravity) {
    test::TestWorld t;
    auto& fx = Quiet(t);
    fx.transform().SetPosition({1, 2, 3});
    fx.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    fx.spreadAngle = 0;
    fx.startSpeed = 2;
    fx.gravityModifier = 1;
    fx.bursts = {{0, 1, 1, 0}};
    fx.Play();
    t.Step(0.25, 2);
    const Particle& p = fx.particles()[0];
    EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    // Half g t² with t = 0.5 s. The tolerance demands the exact result for constant acceleration:
    // adding velocity times frame length after each velocity update would drop the particle by
    // 1.84 m instead of 1.23 m.
    EXPECT_NEAR(p.position.y, 2 - 0.5f * 9.81f * 0.25f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.age, 0.5f);
}

TEST(ParticleEffect, PlayingEndsWithStopOrWhenTheLastParticleOfTheCycleDies) {
    test::TestWorld t;
    auto& fx = Quiet(t);
    fx.startLifetime = 0.5f;
    fx.bursts = {{0.75f, 3, 1, 0}};
    fx.Play();
    // At 1 s the cycle is over, but the particles born at 0.75 s are only 0.25 s old. The next
    // frame brings them to their lifetime of 0.5 s, and playing ends with them.
    t.Step(0.25, 4);
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying()) << "its particles still live";
    t.Step(0.25);
    EXPECT_FALSE(fx.isPlaying());

    fx.loop = true;
    fx.rateOverTime = 4;
    fx.Play();
    t.Step(0.25, 2);
    // Stopped at 0.5 s, ahead of the burst at 0.75 s. Unlike the end of a cycle, Stop ends playing
    // at once, even with particles still alive.
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    size_t live = fx.particleCount();
    EXPECT_GT(live, 0u);
    t.Step(0.25);
    EXPECT_LE(fx.particleCount(), live) << "no new ones after Stop";
    // The count runs on across Play: 3 from the first burst and 2 from half a second at a rate of
    // 4. The burst due in the frame after Stop must not add to it.
    EXPECT_EQ(fx.emittedCount(), 5u);
}

TEST(ParticleEffect, RestsWithNothingLeftToShowAndRunsAgainWhenPlayed) {
    test::TestWorld t;
    auto& fx = Quiet(t);
    fx.startLifetime = 0.5f;
    fx.bursts = {{0, 3, 1, 0}};
    t.Step(0.25);
    EXPECT_TRUE(fx.resting()) << "stopped and empty: the frame passes leave it out";
    t.Step(0.25);
    // The baseline is read while the effect rests, so the one extra entry after Play is the effect
    // itself.
    const size_t visited = t.world.frameHookListLength();

    fx.Play();
    EXPECT_FALSE(fx.resting());
    t.Step(0.25);
    EXPECT_EQ(fx.particleCount(), 3u);
    EXPECT_EQ(t.world.frameHookListLength(), visited + 1);
    fx.Stop();
    // Short enough to leave the particles alive, at 0.35 s of their 0.5 s.
    t.Step(0.1);
    EXPECT_FALSE(fx.resting()) << "its particles still fly";
    EXPECT_EQ(fx.particleCount(), 3u);
    t.Step(0.25, 2);
    EXPECT_EQ(fx.particleCount(), 0u);
    EXPECT_TRUE(fx.resting());

    fx.Play();
    t.Step(0.25);
    EXPECT_EQ(fx.particleCount(), 3u) << "played again, it bursts again";
    fx.Stop();
    // The particles are only 0.25 s old here, so without Clear the effect would not rest yet.
    fx.Clear();
    EXPECT_TRUE(fx.resting()) << "cleared after a stop";
}

TEST(ParticleEffect, HugeFileValuesStopAtThePool) {
    struct Case {
        const char* name;
        int maxParticles;
        float rate;
        std::vector<ParticleBurst> bursts;
        size_t live;
    };
    // At an interval of 1e-6 s about 250,000 repeats fall due in the single frame, so emission has
    // to end at the pool's limit. An interval of 1e-30 s is too small to change a float time near
    // 0.25 when added to it, and a rate of 1e30 gives a count that no int can hold. In the last
    // case the limit is kMaxParticles, not the requested pool size.
    const Case cases[] = {
        {"burst of 2^31-1", 50, 0, {{0, std::numeric_limits<int>::max(), 1, 0}}, 50},
        {"a burst repeated 2^31-1 times", 50, 0, {{0, 1, std::numeric_limits<int>::max(), 1e-6f}}, 50},
        {"repeats packed tighter than a frame", 50, 0, {{0, 1, std::numeric_limits<int>::max(), 1e-30f}}, 50},
        {"rate beyond any int", 50, 1e30f, {}, 50},
        {"pool of 2^31-1",
         std::numeric_limits<int>::max(),
         0,
         {{0, 200000, 1, 0}},
         ParticleEffect::kMaxParticles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld t;
        auto& fx = Quiet(t);
        fx.maxParticles = c.maxParticles;
        fx.rateOverTime = c.rate;
        fx.bursts = c.bursts;
        fx.Play();
        t.Step(0.25);
        EXPECT_EQ(fx.particleCount(), c.live);
        EXPECT_EQ(fx.emittedCount(), c.live) << "those without room are not counted";
    }
}

TEST(ParticleEffect, TimeScaleZeroFreezesTheSimulation) {
    test::TestWorld t;
    auto& fx = Quiet(t);
    fx.rateOverTime = 4;
    fx.Play();
    t.Step(0.25, 2);
    t.world.SetTimeScale(0);
    t.Step(0.25, 4);
    // Two particles come from the 0.5 s before the freeze; the four frozen frames would otherwise
    // have added more and moved the time on.
    EXPECT_EQ(fx.emittedCount(), 2u);
    EXPECT_FLOAT_EQ(fx.time(), 0.5f);
}

TEST(ParticleEffect, TheSameSeedGivesTheSameParticlesAndDeactivationClears) {
    test::TestWorld t;
    ParticleEffect* fx[2] = {&Quiet(t, "A"), &Quiet(t, "B")};
    for (ParticleEffect* f : fx) {
        f->bursts = {{0, 10, 1, 0}};
        f->spreadAngle = 60;
        f->Play();
    }
    t.Step(0.25);
    // Compared exactly, not within a tolerance: both effects keep the same default seed and
    // settings, so their random directions must match particle by particle.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(fx[0]->particles()[i].position, fx[1]->particles()[i].position);
    // Guards the comparison above, which would also hold if the spread were ignored and all
    // particles flew the same way.
    EXPECT_NE(fx[0]->particles()[0].velocity, fx[0]->particles()[1].velocity) << "directions spread";
    // Deactivation takes effect without another step: the particles are gone and playing has ended
    // as soon as the call returns.
    fx[0]->entity().SetActive(false);
    EXPECT_EQ(fx[0]->particleCount(), 0u);
    EXPECT_FALSE(fx[0]->isPlaying());
}

}  // namespace
