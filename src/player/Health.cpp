#include "player/Health.h"

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/ModelRenderer.h"
#include "player/HitFeedback.h"
#include "player/IKillable.h"

namespace ib {

void Health::OnStart() {
    currentHealth = startingHealth;
    models_ = entity().GetComponentsInChildren<ModelRenderer>(true);  // inactive forms too
}

void Health::TakeDamage(float damageAmount) {
    if (isDead) return;
    if (damageAmount > 0)
        for (const Ref<ModelRenderer>& ref : models_)
            if (ModelRenderer* m = ref.Get()) m->Flash(world().clock().time);
    currentHealth -= damageAmount;
    HitFeedback::Report(*this, damageAmount);
    if (currentHealth <= 0) {
        Die();
        return;
    }
    // A blow that does not kill shows: the body that took it flinches.
    if (Ref<Animator> anim = entity().GetComponentInChildren<Animator>())
        if (anim->HasParameter("Hit")) anim->SetTrigger("Hit");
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
