#include "combat/Weapon.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Slider.h"
#include "player/Character.h"
#include "player/IDamageable.h"
#include "state/SoundManager.h"

namespace ib {

namespace {
constexpr float kRange = 100;
// Where a target's body is, above its feet [metres].
constexpr float kTargetBodyHeight = 1.0f;
}  // namespace

void Weapon::OnStart() {
    playerHolder = entity().GetComponentInParent<Character>();
}

void Weapon::OnFrame() {
    timer += Time::Delta();
    // A paused game (the pause panel, the instruction) holds fire: Space would still reach the button.
    if (Time::Scale() <= 0) return;
    if (!VirtualInput::GetButton("Gun")) return;
    if (playerHolder && playerHolder->IsDead()) return;
    const Vec3 direction = AimDirection();
    if (weapon2->activeSelf()) {
        if (timer > fireRate2) {
            Shoot2(direction);
            Log::Debug("Shooting weapon 2");
        }
    } else if (timer > fireRate1) {
        Shoot(direction);
        Log::Debug("Shooting weapon 1");
    }
}

Vec3 Weapon::AimDirection() const {
    // The gun rides the robot's hand, which sways as it walks, flinches and kicks: with a target held
    // by auto-aim, the shot leaves the muzzle toward the target's body, so the sway never throws it.
    const Vec3 forward = transform().forward();
    const Character* hub = playerHolder.Get();
    const Entity* target = hub && hub->aiming ? hub->nearestEnemy.Get() : nullptr;
    if (!target) return forward;
    const Vec3 to = target->transform().position() + Vec3(0, kTargetBodyHeight, 0) - transform().position();
    const float length = glm::length(to);
    // A target at the muzzle, or one behind the gun, leaves the shot along the gun.
    if (!(length > 0.5f) || glm::dot(to, forward) <= 0) return forward;
    return to / length;
}

void Weapon::Shoot(Vec3 direction) {
    Fire(*shootEffect, direction);
}

void Weapon::Shoot2(Vec3 direction) {
    Fire(*shoot2Effect, direction);
}

void Weapon::Fire(ParticleEffect& effect, const Vec3& direction) {
    const Vec3 muzzle = transform().position();
    effect.transform().SetPosition(muzzle);
    effect.transform().SetForward(direction);
    if (effect.isPlaying()) effect.Stop();
    effect.Play();
    SoundManager& sounds = *SoundManager::Instance();
    sounds.PlayEffect(*sounds.fireSound);
    // Each shot kicks the shoulders of the form that fired it.
    if (Ref<Animator> anim = GetComponentInParent<Animator>())
        if (anim->HasParameter("Shoot")) anim->SetTrigger("Shoot");

    RaycastHit hit;
    if (Physics::Raycast(muzzle, direction, hit, kRange)) {
        Ref<IDamageable> target = hit.collider->entity().GetComponentInParent<IDamageable>();
        const float speed = effect.startSpeed;
        const float distance = glm::length(hit.point - muzzle);
        if (IDamageable* damageable = target.Get()) {
            damageable->TakeDamage(power);
            Character::Instance()->enemyHealthSlider->SetValue(damageable->CurrentHealth());
        }
        if (speed > 0)
            effect.startLifetimeMultiplier = distance / speed;  // a scene with no speed keeps the last
    }
    timer = 0;
}

namespace {
const bool reflected = [] {
    Reflect<Weapon>()
        .Field("power", &Weapon::power)
        .Field("fireRate1", &Weapon::fireRate1)
        .Field("fireRate2", &Weapon::fireRate2)
        .Field("bulletLife", &Weapon::bulletLife)
        .Field("weapon1", &Weapon::weapon1)
        .Field("weapon2", &Weapon::weapon2)
        .Field("shootEffect", &Weapon::shootEffect)
        .Field("shoot2Effect", &Weapon::shoot2Effect);
    return true;
}();
}  // namespace

}  // namespace ib
