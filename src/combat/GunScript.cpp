#include "combat/GunScript.h"

#include <algorithm>
#include <cmath>

#include "combat/ImpactPools.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Random.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/IDamageable.h"
#include "player/IncomingFireMarker.h"

namespace ib {

namespace {
constexpr float kImpactLifetime = 2;         // [game seconds]
constexpr double kMostImpactsPrepared = 16;  // at absurd fire rates the rest are built as needed
// The hero's pivot is at its feet: one metre up, the shot runs at body height.
const Vec3 kShotLift(0, 1, 0);
}  // namespace

void GunScript::OnStart() {
    GunPlay = GetComponent<AudioSource>();
    if (AudioSource* source = GunPlay.Get(); source && !FireSound.empty()) source->clip = FireSound;
    // As many more impacts as can be live at once at this rate, built now rather than under fire.
    if (!Impact.empty() && FireRate > 0) {
        ImpactPool& pool = ImpactPools::Of(world()).For(Impact);
        const size_t own = static_cast<size_t>(
            std::min(kMostImpactsPrepared, std::ceil(double{FireRate} * kImpactLifetime) + 1));
        pool.Prepare(world(), Impact, std::min(ImpactPools::kMostPerPrefab, pool.size() + own));
    }
}

const ImpactPool& GunScript::impacts() {
    return ImpactPools::Of(world()).For(Impact);
}

void GunScript::Shoot() {
    Entity* hero = LevelManager::Instance().PlayerMain.Get();
    if (!hero) return;
    fwd = hero->transform().position() - MuzzleFlash->transform().position();
    // A rate of zero or less would mean a shot on every call; such a gun holds fire instead.
    if (!(FireRate > 0)) return;
    if (!(Time::Now() > NextTimeToFire)) return;
    NextTimeToFire = Time::Now() + 1.0 / FireRate;
    Fire();
}

void GunScript::Fire() {
    if (AudioSource* source = GunPlay.Get()) source->Play();
    ParticleEffect& flash = *MuzzleFlash;
    if (flash.isPlaying()) flash.Stop();
    flash.Play();
    IncomingFireMarker::Report(flash.transform().position());

    // Each error component is -1 or 0, never +1: the aim only ever drifts toward the negative axes.
    const Vec3 error(static_cast<float>(Random::Range(-1, 1)), static_cast<float>(Random::Range(-1, 1)),
                     static_cast<float>(Random::Range(-1, 1)));
    const Vec3 origin = flash.transform().position() + kShotLift;
    RaycastHit hit;
    const bool struckSomething = Physics::Raycast(origin, fwd + error, hit, Range);
    ShowTracer(origin, fwd + error, struckSomething ? hit.distance : Range);
    if (!struckSomething) return;
    if (!LevelManager::Instance().PlayerMain) return;

    Entity& struck = hit.collider->entity();
    Entity& hitObject = hit.rigidbody ? hit.rigidbody->entity() : struck;
    const bool hero = hitObject.CompareTag("Player");
    if (!hero && !hitObject.CompareTag("Car")) return;
    if (hero)
        if (Ref<IDamageable> target = struck.GetComponentInParent<IDamageable>()) target->TakeDamage(Damage);
    if (Impact.empty()) return;
    temporaryImpact = &ImpactPools::Of(world()).For(Impact).Spawn(
        world(), Impact, hit.point, Math::LookRotation(hitObject.transform().forward()), Time::Now(),
        kImpactLifetime, ImpactPools::kMostPerPrefab);
}

void GunScript::ShowTracer(const Vec3& from, const Vec3& direction, float length) {
    ParticleEffect* tracer = Tracer.Get();
    const float reach = glm::length(direction);
    if (!tracer || !(reach > 1e-6f) || !std::isfinite(length)) return;
    tracer->transform().SetPosition(from);
    tracer->transform().SetForward(direction / reach);
    if (tracer->startSpeed > 0) tracer->startLifetimeMultiplier = std::max(0.f, length) / tracer->startSpeed;
    if (tracer->isPlaying()) tracer->Stop();
    tracer->Play();
}

namespace {
const bool reflected = [] {
    Reflect<GunScript>()
        .Field("Damage", &GunScript::Damage)
        .Field("Range", &GunScript::Range)
        .Field("MuzzleFlash", &GunScript::MuzzleFlash)
        .Field("Tracer", &GunScript::Tracer)
        .Asset("Impact", &GunScript::Impact, "prefabs")
        .Field("FireRate", &GunScript::FireRate)
        .Asset("FireSound", &GunScript::FireSound, "sounds")
        .Call("Shoot", &GunScript::Shoot);
    return true;
}();
}  // namespace

}  // namespace ib
