/*
 * Compares the app's focus with the previous frame's and pauses the level on the one frame where
 * it is lost, unless something already holds it.
 */
#include "level/FocusPause.h"

#include "level/LevelManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"

namespace ib {

void FocusPause::OnFrame() {
    const bool focused = InputSystem::Of(world()).appFocused();
    const bool lost = focused_ && !focused;
    // Updated before any early return, so a loss ignored while a panel is open does not pause the
    // level later, when that panel closes.
    focused_ = focused;
    if (!lost || Time::Scale() <= 0 || (pausePanel && pausePanel->activeInHierarchy())) return;
    for (const Ref<Entity>& holder : holders)
        if (holder && holder->activeInHierarchy()) return;
    if (LevelManager* level = entity().GetComponent<LevelManager>().Get()) level->PauseGame();
    if (pausePanel) pausePanel->SetActive(true);
}

namespace {
const bool reflected = [] {
    Reflect<FocusPause>().Field("pausePanel", &FocusPause::pausePanel).Field("holders", &FocusPause::holders);
    return true;
}();
}  // namespace

}  // namespace ib
