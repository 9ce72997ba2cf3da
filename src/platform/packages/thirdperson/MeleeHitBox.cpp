/*
 * Ties a trigger collider's enabled state to a striking window, and counts and reports the entries
 * made while that window is open.
 */
#include "platform/packages/thirdperson/MeleeHitBox.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<MeleeHitBox>();
    return true;
}();
}  // namespace

Collider* MeleeHitBox::FindCollider() {
    // Looked up on first use, because an attack's own start may call Close before OnStart has run
    // here.
    if (!collider_) collider_ = GetComponent<Collider>();
    return collider_.Get();
}

void MeleeHitBox::Open() {
    active_ = true;
    if (Collider* c = FindCollider()) c->SetEnabled(true);
}

void MeleeHitBox::Close() {
    active_ = false;
    if (Collider* c = FindCollider()) c->SetEnabled(false);
}

void MeleeHitBox::OnStart() {
    // A window already opened by an attack is left open.
    if (!active_) Close();
}

void MeleeHitBox::OnDisable() {
    Close();
}

void MeleeHitBox::OnTriggerEnter(Collider& other) {
    // Hooks reach disabled behaviours too; only an open window counts.
    if (!active_) return;
    ++hits_;
    if (onHit) onHit(other);
}

}  // namespace ib
