/*
 * Answers damaging hits with sparks at the target and a shake of the main camera. Health calls the
 * static Report, which passes the hit to the registered instance. The sparks come from a pool that
 * is prepared on start, retired every frame by the current time and cleared on destruction.
 */
#include "player/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/packages/thirdperson/MeleeAttack.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "platform/render/Camera.h"
#include "player/Character.h"
#include "player/Health.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<HitFeedback>()
        .Field("sparks", &HitFeedback::sparks)
        .Field("sparkLifetime", &HitFeedback::sparkLifetime)
        .Field("preparedSparks", &HitFeedback::preparedSparks)
        .Field("sparkHeight", &HitFeedback::sparkHeight)
        .Field("heavyDamage", &HitFeedback::heavyDamage)
        .Field("shakePerDamage", &HitFeedback::shakePerDamage)
        .Field("maxShake", &HitFeedback::maxShake)
        .Field("punchShake", &HitFeedback::punchShake);
    return true;
}();

void ShakeMainCamera(float amplitude, float seconds) {
    // Without a main camera, or with one that does not orbit, the shake is dropped.
    if (Ref<Camera> cam = Camera::main())
        if (Ref<OrbitCamera> orbit = cam->GetComponent<OrbitCamera>()) orbit->Shake(amplitude, seconds);
}
}  // namespace

void HitFeedback::Report(Health& target, float amount) {
    // Written as a negated test so that NaN is turned away along with zero.
    if (!(amount > 0)) return;  // healing (a negative hit) is not a blow
    // With no registered or enabled instance the damage still counts in Health; only the effects
    // are left out.
    if (Ref<HitFeedback> feedback = Instance(); feedback && feedback->isActiveAndEnabled())
        feedback->Hit(target, amount);
}

void HitFeedback::OnStart() {
    Register();
    if (!sparks.empty() && preparedSparks > 0)
        pool_.Prepare(world(), sparks, static_cast<size_t>(preparedSparks));
}

void HitFeedback::OnFrame() {
    pool_.Retire(Time::Now());
}

void HitFeedback::OnDestroy() {
    pool_.Clear(world());
}

void HitFeedback::Hit(Health& target, float amount) {
    const Transform& body = target.transform();
    // The limits keep the lifetime at 0.05 or more and the count at 1 or more; a negative count
    // cast to size_t would become huge.
    if (!sparks.empty())
        pool_.Spawn(world(), sparks, body.position() + Axis::Up * sparkHeight, body.rotation(), Time::Now(),
                    std::max(0.05f, sparkLifetime), static_cast<size_t>(std::max(preparedSparks, 1)));
    Ref<Character> hub = Character::Instance();
    if (!hub) return;
    if (hub->myHealth.Get() == &target) {
        const bool heavy = amount >= heavyDamage;
        // A heavy blow shakes half as hard again and about twice as long. The cap comes after that
        // factor, so a heavy blow cannot exceed `maxShake` either.
        ShakeMainCamera(std::min(maxShake, amount * shakePerDamage * (heavy ? 1.5f : 1.f)),
                        heavy ? 0.35f : 0.18f);
        // Leaves here so that damage to the hero is not also taken for a landed punch.
        return;
    }
    // The gorilla fights with its fists only: a hit on anything else while it is the hero's form is
    // a punch that landed.
    if (const Entity* form = hub->currentController.Get(); form && form->GetComponent<MeleeAttack>())
        ShakeMainCamera(punchShake, 0.12f);
}

}  // namespace ib
