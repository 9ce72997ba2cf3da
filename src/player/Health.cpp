#include "player/Health.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "player/HitFeedback.h"
#include "player/IKillable.h"

namespace ib {

void Health::TakeDamage(float damageAmount) {
    if (isDead) return;
    currentHealth -= damageAmount;
    HitFeedback::Report(*this, damageAmount);
    if (currentHealth <= 0) Die();
}

void Health::Die() {
    isDead = true;
    // The entity itself first, then its active descendants depth-first.
    if (Ref<IKillable> killable = entity().GetComponentInChildren<IKillable>()) killable->Die();
}

namespace {
const bool reflected = [] {
    Reflect<Health>().Field("startingHealth", &Health::startingHealth).Field("isDead", &Health::isDead);
    return true;
}();
}  // namespace

}  // namespace ib
