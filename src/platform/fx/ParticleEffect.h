#pragma once
// A CPU particle effect: particles are emitted from the entity's position along its forward axis
// (spread in a cone), fly with a start speed under a share of gravity, and die at the end of their
// lifetime. Simulated in game time in OnFrame (frozen at time scale 0), in a pool of maxParticles
// allocated once, in world space. The renderer reads particles() and draws them.
//
// A cycle lasts `duration` seconds: bursts fire at their times and `rateOverTime` particles a second
// stream out; a looping effect starts the next cycle, a non-looping one stops emitting and stops
// playing once its last particle has died.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/fx/ParticleBurst.h"
#include "platform/math/Math.h"

namespace ib {

/// One live particle, in world space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};  // [metres per second]
    float age = 0;           // [seconds]
    float lifetime = 1;      // [seconds]
    float size = 1;          // [metres]
};

class ParticleEffect : public Behaviour {
public:
    /// Length of one emission cycle [seconds, > 0].
    float duration = 1;
    bool loop = false;
    /// Plays whenever the component becomes enabled and active.
    bool playOnEnable = true;
    /// Speed along the emission direction [metres per second].
    float startSpeed = 5;
    /// Base lifetime of a particle [seconds, > 0]; each lives startLifetime × startLifetimeMultiplier.
    float startLifetime = 1;
    float startLifetimeMultiplier = 1;
    float startSize = 0.1f;
    /// A particle's colour, from its birth to its death (the renderer blends between them by age);
    /// the defaults are a flame that fades out.
    Color startColor{1, 0.9f, 0.7f, 1};
    Color endColor{1, 0.6f, 0.2f, 0};
    /// Share of gravity (9.81 m/s² down) the particles feel.
    float gravityModifier = 0;
    /// Half-angle of the emission cone around forward [degrees, 0..180]; 0 emits straight ahead.
    float spreadAngle = 25;
    /// Particles a second emitted while playing [>= 0].
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    /// Pool size [0..kMaxParticles]; emission beyond it is dropped (a burst stops once the pool is full).
    int maxParticles = 100;
    /// The largest pool an effect gets, whatever its file asks for.
    static constexpr int kMaxParticles = 100000;
    /// Seed of the effect's own random directions; the same seed gives the same particles.
    int seed = 1;

    /// Plays when playOnEnable.
    void OnEnable() override;
    /// Stops and clears: an inactive effect shows nothing.
    void OnDisable() override;
    /// Simulates this frame's game delta. Stopped with no particle left, it rests (leaves the frame
    /// passes) until it plays again.
    void OnFrame() override;

    /// Starts a cycle from its beginning (bursts again, rate from zero); live particles stay.
    void Play();
    /// Stops emitting; live particles fly on and die out.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// From Play until Stop, or until a non-looping effect's cycle is over and its last particle died.
    bool isPlaying() const { return playing_; }
    /// Whether it still emits (playing and, when not looping, inside its cycle).
    bool isEmitting() const { return emitting_; }
    /// Seconds since the current cycle began.
    float time() const { return static_cast<float>(cycleTime_); }
    /// Live particles, read-only, valid until the next frame.
    std::span<const Particle> particles() const { return {pool_.data(), live_}; }
    size_t particleCount() const { return live_; }
    /// Particles emitted since the effect was created (those dropped for lack of room not counted).
    uint64_t emittedCount() const { return emitted_; }

    /// Share of every effect's particles that are made, process-wide (a lighter graphics level asks
    /// for fewer) [0.05, 1; default 1]: pools, bursts and rates shrink by it, rounded up.
    static void SetDensity(float share);
    static float density();

    /// Advances by `dt` [game seconds]; OnFrame calls it with the frame's game delta.
    void Simulate(float dt);

private:
    void EmitBetween(double from, double to, double frameEnd);
    void Emit(int64_t count, double at, double frameEnd);
    void SizePool();
    float Random01();

    std::vector<Particle> pool_;
    size_t live_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    double cycleTime_ = 0;
    double rateCarry_ = 0;  // fraction of a particle owed by the rate
    uint64_t emitted_ = 0;
    uint32_t rng_ = 0;
    // Computed once per Simulate for the particles it emits.
    Vec3 emitOrigin_{0, 0, 0};
    Quat emitRotation_{1, 0, 0, 0};
    Vec3 gravity_{0, 0, 0};
};

}  // namespace ib
