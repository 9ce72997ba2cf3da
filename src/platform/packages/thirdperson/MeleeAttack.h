#pragma once
// Punches on a hero form: a press of the virtual button `button` ("Punch"), or ForceAttack(),
// starts an attack. It sets the animator trigger "Punch" when the animator has one (every second
// attack "PunchRight" instead when the animator has that too, so the fists alternate), then,
// `hitDelay` game seconds later, opens the hit window of every hit box for `hitWindow` seconds. A press
// during an attack is ignored. Timed in physics steps, so the window is exact to one fixed step and stands
// still at time scale 0. Disabling the behaviour ends the attack and closes the window.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Animator;
class MeleeHitBox;

class MeleeAttack : public Behaviour {
public:
    /// The hit boxes to open; when empty at start, those on the entity and its children.
    std::vector<Ref<MeleeHitBox>> hitBoxes;
    /// From the start of the attack to the window opening [game seconds, >= 0].
    float hitDelay = 0.15f;
    /// How long the window stays open [game seconds, > 0].
    float hitWindow = 0.25f;
    /// The virtual button that attacks; empty: only ForceAttack does.
    std::string button = "Punch";
    /// The animator given the "Punch" / "PunchRight" triggers (found on the entity or its children when
    /// empty).
    Ref<Animator> animator;

    /// Starts an attack now unless one is running.
    void ForceAttack();
    /// From the start of an attack until its window closed.
    bool isAttacking() const { return attacking_; }
    /// Whether the hit window is open.
    bool isWindowOpen() const { return open_; }
    /// Attacks started since creation.
    int attackCount() const { return attacks_; }

    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

private:
    void SetWindow(bool open);

    bool attacking_ = false;
    bool open_ = false;
    float elapsed_ = 0;  // game seconds since the attack started
    int attacks_ = 0;
};

}  // namespace ib
