#pragma once
// The robot form's gun: one behaviour on the gun object drives two variants that share the "Gun"
// button and one shot timer. While the button is held it fires instant-hit rays at the active
// variant's interval (the second variant whenever its own model object is active); a hit damages the
// first damageable it meets and shows its health on the enemy bar, and the variant's tracer effect is
// timed so that its particles die at the hit point.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Character;
class ParticleEffect;

class Weapon : public Behaviour {
public:
    /// Damage of one hit, both variants.
    float power = 0;
    /// Least time between two shots of each variant [seconds; an interval, not a rate].
    float fireRate1 = 0;
    float fireRate2 = 0;
    /// Kept for the scenes that set it; nothing reads it.
    float bulletLife = 0;
    Ref<Entity> weapon1;
    /// Its own active flag selects the second variant.
    Ref<Entity> weapon2;
    Ref<ParticleEffect> shootEffect;
    Ref<ParticleEffect> shoot2Effect;
    /// Seconds since the last shot of either variant.
    float timer = 0;
    Ref<Character> playerHolder;

    /// Fires the first or the second variant along a world direction.
    void Shoot(Vec3 direction);
    void Shoot2(Vec3 direction);

    void OnStart() override;
    void OnFrame() override;

    /// The way the next shot leaves the muzzle: toward the body of the target auto-aim holds, else
    /// along the gun.
    Vec3 AimDirection() const;

private:
    void Fire(ParticleEffect& effect, const Vec3& direction);
};

}  // namespace ib
