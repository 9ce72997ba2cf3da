#include "platform/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<ParticleBurst>()
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
    Reflect<ParticleEffect>()
        .Field("duration", &ParticleEffect::duration)
        .Field("loop", &ParticleEffect::loop)
        .Field("playOnEnable", &ParticleEffect::playOnEnable)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("startLifetimeMultiplier", &ParticleEffect::startLifetimeMultiplier)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("gravityModifier", &ParticleEffect::gravityModifier)
        .Field("spreadAngle", &ParticleEffect::spreadAngle)
        .Field("rateOverTime", &ParticleEffect::rateOverTime)
        .Field("bursts", &ParticleEffect::bursts)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("seed", &ParticleEffect::seed)
        .Call("Play", &ParticleEffect::Play)
        .Call("Stop", &ParticleEffect::Stop)
        .Call("Clear", &ParticleEffect::Clear);
    return true;
}();

constexpr float kGravity = 9.81f;
constexpr double kEpsilon = 1e-9;  // keeps 0.25 s × 4 particles/s from reading as 0.999...
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
    Clear();
}

void ParticleEffect::OnFrame() {
    Simulate(world().clock().delta);
}

namespace {
float g_density = 1;
// `n` scaled by the density, rounded up, so an effect of one particle keeps it.
int Dense(int n) {
    return g_density >= 1 ? n : static_cast<int>(std::ceil(static_cast<float>(n) * g_density));
}
}  // namespace

void ParticleEffect::SetDensity(float share) {
    g_density = share == share ? std::clamp(share, 0.05f, 1.0f) : 1.0f;
}

float ParticleEffect::density() {
    return g_density;
}

void ParticleEffect::SizePool() {
    size_t size = static_cast<size_t>(Dense(std::clamp(maxParticles, 0, kMaxParticles)));
    if (pool_.size() != size) {  // only when the setting changed
        pool_.resize(size);
        live_ = std::min(live_, size);
    }
}

void ParticleEffect::Play() {
    SizePool();
    playing_ = emitting_ = true;
    SetResting(false);
    cycleTime_ = 0;
    rateCarry_ = 0;
    rng_ = seed != 0 ? static_cast<uint32_t>(seed) : 0x9E3779B9u;
}

void ParticleEffect::Stop() {
    playing_ = emitting_ = false;
}

void ParticleEffect::Clear() {
    live_ = 0;
    if (!playing_) SetResting(true);
}

float ParticleEffect::Random01() {
    rng_ ^= rng_ << 13;  // xorshift32: tiny, and the same on every platform
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::Emit(int64_t count, double at, double frameEnd) {
    const float lifetime = startLifetime * startLifetimeMultiplier;
    const float cosSpread = std::cos(Math::Clamp(spreadAngle, 0, 180) * Math::Deg2Rad);
    // Whatever a file asks for, no more than the pool's room: a huge burst would freeze the frame.
    count = std::min(count, static_cast<int64_t>(pool_.size() - live_));
    for (int64_t i = 0; i < count; ++i) {
        ++emitted_;
        float cosTheta = 1 - Random01() * (1 - cosSpread);
        float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
        float phi = Random01() * 2 * Math::Pi;
        // Born inside this frame: age it by the rest of the frame, so timing does not depend on frame rate.
        float age = static_cast<float>(frameEnd - at);
        if (age >= lifetime) continue;
        Vec3 dir = emitRotation_ * Vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Vec3 v0 = dir * startSpeed;
        Particle& p = pool_[live_++];
        p.age = age;
        p.lifetime = lifetime;
        p.size = startSize;
        p.velocity = v0 + gravity_ * age;
        p.position = emitOrigin_ + v0 * age + gravity_ * (0.5f * age * age);
    }
}

void ParticleEffect::EmitBetween(double from, double to, double frameEnd) {
    for (const ParticleBurst& b : bursts) {
        const int cycles = std::max(1, b.cycles);
        const double interval = b.interval;
        // Start at the first repeat inside [from, to): millions of repeats cost nothing before it.
        int k = 0;
        if (interval > 0 && from > b.time)
            k = static_cast<int>(std::min<double>(cycles, std::ceil((from - b.time) / interval)));
        // Repeats packed tighter than a frame stop once the pool is full, or after as many repeats as it
        // holds.
        for (size_t n = 0; k < cycles && n <= pool_.size() && live_ < pool_.size(); ++k, ++n) {
            double at = b.time + k * std::max(0.0, interval);
            if (at >= to) break;
            if (at >= from) Emit(Dense(std::max(0, b.count)), at, frameEnd);
            if (interval <= 0) break;
        }
    }
    const double rate = static_cast<double>(rateOverTime) * g_density;
    if (rate > 0) {
        double before = rateCarry_;
        rateCarry_ += (to - from) * rate;
        const double owed = std::floor(rateCarry_ + kEpsilon);
        rateCarry_ = std::max(0.0, rateCarry_ - owed);
        // Those beyond the pool's room are dropped; capping before the cast keeps a huge rate defined.
        const int64_t n = static_cast<int64_t>(std::min(owed, static_cast<double>(pool_.size() - live_)));
        for (int64_t j = 0; j < n; ++j) {
            double at = std::clamp(from + (static_cast<double>(j + 1) - before) / rate, from, to);
            Emit(1, at, frameEnd);
        }
    }
}

void ParticleEffect::Simulate(float dt) {
    if (!(dt > 0)) return;
    SizePool();
    gravity_ = Vec3(0, -kGravity * gravityModifier, 0);
    for (size_t i = 0; i < live_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[--live_];  // order does not matter to the renderer
            continue;
        }
        p.position += p.velocity * dt + gravity_ * (0.5f * dt * dt);  // exact under constant gravity
        p.velocity += gravity_ * dt;
        ++i;
    }
    if (emitting_) {
        emitOrigin_ = transform().position();
        emitRotation_ = transform().rotation();
        const double length = std::max(1e-3f, duration);
        double from = cycleTime_, to = cycleTime_ + dt;
        for (int cycle = 0;; ++cycle) {
            EmitBetween(from, std::min(to, length), to);
            if (to < length) {
                cycleTime_ = to;
                break;
            }
            if (!loop || cycle >= kMaxCyclesPerStep) {
                emitting_ = loop;  // a looping effect far behind drops the cycles it missed
                cycleTime_ = loop ? 0 : length;
                break;
            }
            from = 0;
            to -= length;
        }
    }
    if (playing_ && !emitting_ && live_ == 0) playing_ = false;
    // Stopped with nothing left to show: no frame of its own until it plays again.
    if (!playing_ && live_ == 0) SetResting(true);
}

}  // namespace ib
