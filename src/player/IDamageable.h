#pragma once

namespace ib {

/// Anything that takes damage: found on a hit collider's entity or its nearest ancestor.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual float CurrentHealth() const = 0;
    virtual void TakeDamage(float damageAmount) = 0;
};

}  // namespace ib
