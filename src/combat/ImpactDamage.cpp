#include "combat/ImpactDamage.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/IDamageable.h"

namespace ib {

void ImpactDamage::OnCollisionEnter(Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    if (speed <= safeSpeed) return;
    if (Ref<IDamageable> target = GetComponentInParent<IDamageable>())
        target->TakeDamage((speed - safeSpeed) * damagePerSpeed);
}

namespace {
const bool reflected = [] {
    Reflect<ImpactDamage>()
        .Field("safeSpeed", &ImpactDamage::safeSpeed)
        .Field("damagePerSpeed", &ImpactDamage::damagePerSpeed);
    return true;
}();
}  // namespace

}  // namespace ib
