/*
 * Turns the closing speed of a new contact into damage for the entity's own damageable, not the
 * other body's, after moving the one shared burst effect to the contact point.
 */
#include "combat/ImpactDamage.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/IDamageable.h"

namespace ib {

void ImpactDamage::OnCollisionEnter(Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    // Exactly safeSpeed is harmless; with the defaults, 5 m/s costs (5 - 3) x 10 = 20.
    if (speed <= safeSpeed) return;
    if (ParticleEffect* burst = effect.Get()) {
        burst->transform().SetPosition(collision.point);
        // A second knock during the burst starts it over at the new point.
        if (burst->isPlaying()) burst->Stop();
        burst->Play();
    }
    if (Ref<IDamageable> target = GetComponentInParent<IDamageable>())
        target->TakeDamage((speed - safeSpeed) * damagePerSpeed);
}

namespace {
const bool reflected = [] {
    Reflect<ImpactDamage>()
        .Field("effect", &ImpactDamage::effect)
        .Field("safeSpeed", &ImpactDamage::safeSpeed)
        .Field("damagePerSpeed", &ImpactDamage::damagePerSpeed);
    return true;
}();
}  // namespace

}  // namespace ib
