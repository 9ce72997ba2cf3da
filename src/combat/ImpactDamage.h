#pragma once
// A hard knock hurts: a new solid contact faster than `safeSpeed` takes (speed - safeSpeed) x
// `damagePerSpeed` from the damageable on this entity or its nearest ancestor that has one. The
// aircraft flown into a cliff or the ground is destroyed this way, and its destruction loses the
// level. Triggers (the rings it flies through) are no contacts.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class ParticleEffect;

class ImpactDamage : public Behaviour {
public:
    /// Bursts at the contact point of every knock that hurts (optional): the crash is seen.
    Ref<ParticleEffect> effect;
    /// Contacts up to this speed do no harm [m/s, >= 0].
    float safeSpeed = 3;
    /// Damage per m/s above safeSpeed [health points per m/s].
    float damagePerSpeed = 10;

    void OnCollisionEnter(Collision& collision) override;
};

}  // namespace ib
