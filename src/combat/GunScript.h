#pragma once
// The gun of a ranged enemy, called by its Patrol while it attacks. At most FireRate shots a second
// (in game time); each shot plays the gun sound and the muzzle flash and casts one instant-hit ray
// at the hero's current form with a small random error. A hit on the hero damages it; a hit on the
// hero or the motorbike leaves a short-lived impact effect, taken from the gun's own pool of impact
// copies (one is reused once its 2 s are over, so steady fire builds nothing). No ammunition, no
// reloading.

#include <string>

#include "combat/ImpactPool.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class AudioSource;
class ParticleEffect;

class GunScript : public Behaviour {
public:
    /// Damage dealt to the hero by one hit.
    float Damage = 1;
    /// Longest shot [metres].
    float Range = 100;
    /// Its position is the muzzle.
    Ref<ParticleEffect> MuzzleFlash;
    /// A streak along each shot (optional): placed at the muzzle, turned along the shot and lived
    /// just long enough to reach where the shot ends, so the player sees where fire comes from.
    Ref<ParticleEffect> Tracer;
    /// Prefab name (assets/prefabs/) of the effect left where a shot hits the hero or the motorbike;
    /// empty: no effect.
    std::string Impact;
    /// Shots per second [> 0]; a gun without a positive rate holds fire.
    float FireRate = 1;
    /// Clip name (assets/sounds/) given to the gun's audio source when the enemy starts; empty keeps
    /// the source's own clip.
    std::string FireSound;

    // State, not scene values.
    /// The impact effect spawned last; each one retires (its effect stops and clears) 2 s after it
    /// was spawned, and a later shot may then reuse it.
    Ref<Entity> temporaryImpact;
    /// Game time before which no shot leaves [seconds]: none in the first half second of a game.
    double NextTimeToFire = 0.5;
    /// The audio source on the gun's entity.
    Ref<AudioSource> GunPlay;
    /// The last aim, from the muzzle to the hero [world, not normalised].
    Vec3 fwd{0, 0, 0};

    /// Aims at the hero and, once the cooldown has passed, fires one shot. Without a hero it does
    /// nothing.
    void Shoot();

    void OnStart() override;

    /// The copies of the gun's impact, shared with every gun in the world that shows the same one
    /// (ImpactPools): they play out even when their gun is gone, and go with the scene.
    const ImpactPool& impacts();

private:
    void Fire();
    void ShowTracer(const Vec3& from, const Vec3& direction, float length);
};

}  // namespace ib
