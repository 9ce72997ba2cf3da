/*
 * Runs a robot's death in two steps: Die does the immediate part and schedules Wreck, which ends
 * the robot after the delay. The entity stays in the world between the two, so the death animation
 * has something to play on.
 */
#include "combat/RobotDeath.h"

#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/ui/Slider.h"
#include "player/Character.h"
#include "state/SoundManager.h"

namespace ib {

void RobotDeath::Die() {
    if (Ref<Character> hub = Character::Instance()) hub->enemyHealthSlider->entity().SetActive(false);
    SoundManager& sounds = *SoundManager::Instance();
    if (sounds.targetNutralized) sounds.PlayEffect(*sounds.targetNutralized);
    MapIcon::RemoveFrom(entity());
    if (Ref<Animator> anim = entity().GetComponent<Animator>()) anim->CrossFade("Death", 0);
    if (!nonLevel) LevelManager::Instance().CompleteObjective();
    // Wreck is scheduled by name, the same name registered with Call below, so a rename has to
    // change both.
    Schedule("Wreck", delay);
}

void RobotDeath::Wreck() {
    // Listeners run first, while the robot still exists.
    onDestroyed.Invoke();
    world().Destroy(entity());
}

namespace {
const bool reflected = [] {
    Reflect<RobotDeath>()
        .Field("delay", &RobotDeath::delay)
        .Field("nonLevel", &RobotDeath::nonLevel)
        .Field("onDestroyed", &RobotDeath::onDestroyed)
        .Call("Die", &RobotDeath::Die)
        .Call("Wreck", &RobotDeath::Wreck);
    return true;
}();
}  // namespace

}  // namespace ib
