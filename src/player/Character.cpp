/*
 * Holds the hero's shared state and picks the enemy to aim at. OnStart fills the current form and
 * the enemy list, then a repeating timer runs AutoAiming, which scans that list, sets
 * `nearestEnemy`, `direction` and `aiming`, and drives the cross-hair and the enemy bar. The
 * aiming rigs read the target and the flag between passes.
 */
#include "player/Character.h"

#include <limits>

#include "combat/AIRobotCharacter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/Minimap.h"
#include "platform/packages/tween/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Slider.h"
#include "player/Health.h"
#include "state/SoundManager.h"

namespace ib {

void Character::OnCreate() {
    myHealth = entity().GetComponent<Health>();
}

void Character::OnStart() {
    Register();
    // Must come before FollowWithMap, which dereferences it. at() throws when the list is too
    // short, and SwapController needs a second entry as well.
    currentController = controllers.at(0);
    // Auto-aim looks only at this list, so an enemy added later is no candidate until
    // UpdateEnemiesAndMap runs.
    enemies = world().FindAll<AIRobotCharacter>();
    FollowWithMap();
    CentreCrossHair();
    crossHiar->SetActive(false);
    // The name matches the Call entry registered below, so a rename has to change both.
    ScheduleRepeating("AutoAiming", 1.0f, 0.5f);
}

void Character::OnFrame() {
    healthSlider->SetValue(myHealth->CurrentHealth());
}

bool Character::IsDead() const {
    // A hub without a Health counts as alive.
    const Health* health = myHealth.Get();
    return health && health->isDead;
}

void Character::SwapController() {
    // Changes only the record of which form is current; GorillaTransform shows and hides the form
    // objects themselves.
    currentController = currentController == controllers.at(0) ? controllers.at(1) : controllers.at(0);
    FollowWithMap();
}

void Character::UpdateEnemiesAndMap() {
    enemies = world().FindAll<AIRobotCharacter>();
    FollowWithMap();
}

void Character::FollowWithMap() {
    map->Follow(*currentController);
}

void Character::CentreCrossHair() {
    crossHiar->transform().SetPosition(Vec3(Screen::width() / 2, Screen::height() / 2, 0));
}

void Character::AutoAiming() {
    if (!enableAutoAim) return;
    nearestEnemy.Reset();
    // Infinity lets the first living enemy be taken at whatever distance it stands.
    float best = std::numeric_limits<float>::infinity();
    // Measured from the form the player steers: the hub object itself stays where the hero started.
    const Vec3 form = currentController->transform().position();
    for (const Ref<AIRobotCharacter>& enemy : enemies) {
        AIRobotCharacter* e = enemy.Get();
        if (!e) continue;  // gone with its entity
        Ref<Health> health = e->entity().GetComponent<Health>();
        if (!health || health->isDead) continue;
        float d = glm::distance(form, e->transform().position());
        if (d <= best) {  // of equals, the later one wins
            nearestEnemy = &e->entity();
            best = d;
        }
    }
    if (!nearestEnemy) {
        _DisableAutoAiming();
        return;
    }
    Vec3 p = nearestEnemy->transform().position();
    direction = p - currentController->transform().position();
    // At exactly the detection distance the hero still aims. Beyond it `nearestEnemy` stays set,
    // so readers must check `aiming` before using it.
    if (glm::length(direction) > static_cast<float>(enemyDetectionDistance)) {
        _DisableAutoAiming();
    } else {
        // The sound marks the step from not aiming to aiming; moving from one target straight to
        // another is silent.
        if (!aiming) {
            SoundManager& sounds = *SoundManager::Instance();
            sounds.PlayEffect(*sounds.TargetLocked);
        }
        aiming = true;
        ShowTargetHealth(*nearestEnemy);
        crossHiar->SetActive(true);
        Vec3 s = Camera::main()->WorldToScreenPoint(p + Vec3(0, 1, 0));
        // The 0.4 s move is shorter than the half second between passes; the check keeps a second
        // move from starting over a running one.
        if (!Tween::IsTweening(*crossHiar)) Tween::MoveTo(*crossHiar, s, 0.4f);
    }
    enemyHealthSlider->entity().SetActive(aiming);
}

// A newly aimed-at enemy's bar shows its own health, not what the last enemy hit was left with; hits
// write it from then on.
void Character::ShowTargetHealth(Entity& target) {
    // The remembered target is not cleared when aim is lost, so aiming at the same enemy again
    // leaves the bar as it was.
    if (barTarget_.Get() == &target) return;
    barTarget_ = &target;
    if (Ref<Health> health = target.GetComponent<Health>())
        enemyHealthSlider->SetValue(health->CurrentHealth());
}

void Character::_DisableAutoAiming() {
    crossHiar->SetActive(false);
    aiming = false;
    direction = transform().forward() * 10.0f;
    CentreCrossHair();
}

namespace {
const bool reflected = [] {
    Reflect<Character>()
        .Field("controllers", &Character::controllers)
        .Field("crossHiar", &Character::crossHiar)
        .Field("map", &Character::map)
        .Field("healthSlider", &Character::healthSlider)
        .Field("enemyHealthSlider", &Character::enemyHealthSlider)
        .Field("enemyDetectionDistance", &Character::enemyDetectionDistance)
        .Field("direction", &Character::direction)
        .Field("enableAutoAim", &Character::enableAutoAim)
        .Call("SwapController", &Character::SwapController)
        .Call("UpdateEnemiesAndMap", &Character::UpdateEnemiesAndMap)
        .Call("AutoAiming", &Character::AutoAiming);
    return true;
}();
}  // namespace

}  // namespace ib
