#pragma once
// Hit points of anything that can be hurt. At zero it marks itself dead and hands the death to the
// first IKillable on its entity or its active descendants, once. Each blow flashes the models that
// show it (its entity's and its descendants', found at start).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "player/IDamageable.h"

namespace ib {

class ModelRenderer;

class Health : public Behaviour, public IDamageable {
public:
    float startingHealth = 100;
    bool isDead = false;

    float CurrentHealth() const override { return currentHealth; }
    /// Stores the value as it is: no death check, no revival (rage mode refills with it).
    void SetCurrentHealth(float value) { currentHealth = value; }
    /// Ignored once dead; health may go below 0, and a negative amount raises it.
    void TakeDamage(float damageAmount) override;

    void OnStart() override;

private:
    void Die();
    float currentHealth = 100;
    std::vector<Ref<ModelRenderer>> models_;
};

}  // namespace ib
