#include "tutorial/TutorialManager.h"

#include "level/LevelManager.h"
#include "platform/core/Reflection.h"
#include "player/Character.h"

namespace ib {

void TutorialManager::OnStart() {
    if (instructions.empty()) Schedule("levelStart", 1);
}

void TutorialManager::levelStart() {
    entity().SetActive(false);
    Entity& level = LevelManager::Instance().entity();
    level.SetActive(false);
    if (Ref<Character> hub = Character::Instance()) hub->UpdateEnemiesAndMap();
    level.SetActive(true);
    if (Ref<Character> hub = Character::Instance()) hub->UpdateEnemiesAndMap();
}

namespace {
const bool reflected = [] {
    Reflect<TutorialManager>()
        .Field("instructions", &TutorialManager::instructions)
        .Call("levelStart", &TutorialManager::levelStart);
    return true;
}();
}  // namespace

}  // namespace ib
