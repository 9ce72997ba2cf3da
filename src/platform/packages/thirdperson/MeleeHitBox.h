#pragma once
// Marks a striking trigger volume (a fist, a foot) on a hero form. Its trigger collider (the first
// Collider on the same entity) is enabled only while the hit window of an attack is open, so the
// volumes it strikes see trigger entries only then; outside the window the collider is disabled.
// Whoever is struck reads other.entity().GetComponent<MeleeHitBox>() and isActive().

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Collider;

class MeleeHitBox : public Behaviour {
public:
    /// Called with the struck collider on each trigger entry while the window is open (code only).
    std::function<void(Collider&)> onHit;

    /// Whether the hit window is open.
    bool isActive() const { return active_; }
    /// Opens the hit window: the collider is enabled and strikes from the next physics step.
    void Open();
    /// Closes it: the collider is disabled (its overlaps end without exit hooks).
    void Close();
    /// Trigger entries made while open, since creation.
    int hitCount() const { return hits_; }

    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Collider* FindCollider();
    Ref<Collider> collider_;
    bool active_ = false;
    int hits_ = 0;
};

}  // namespace ib
