#pragma once
// Hit points of anything that can be hurt. At zero it marks itself dead and hands the death to the
// first IKillable on its entity or its active descendants, once.

#include "platform/core/Behaviour.h"
#include "player/IDamageable.h"

namespace ib {

class Health : public Behaviour, public IDamageable {
public:
    float startingHealth = 100;
    bool isDead = false;

    float CurrentHealth() const override { return currentHealth; }
    /// Stores the value as it is: no death check, no revival (rage mode refills with it).
    void SetCurrentHealth(float value) { currentHealth = value; }
    /// Ignored once dead; health may go below 0, and a negative amount raises it.
    void TakeDamage(float damageAmount) override;

    void OnStart() override { currentHealth = startingHealth; }

private:
    void Die();
    float currentHealth = 100;
};

}  // namespace ib
