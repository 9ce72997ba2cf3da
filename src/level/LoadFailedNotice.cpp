/*
 * Compares the world's count of failed loads with the last one seen on each frame, and reacts once
 * to a difference.
 */
#include "level/LoadFailedNotice.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace ib {

void LoadFailedNotice::OnStart() {
    // Starting from the present count keeps failures before this point from raising the panel.
    seenFailures_ = SceneManager::Of(world()).failedLoadCount();
}

void LoadFailedNotice::OnFrame() {
    const int failures = SceneManager::Of(world()).failedLoadCount();
    if (failures == seenFailures_) return;
    seenFailures_ = failures;
    if (loadingScreen) loadingScreen->SetActive(false);
    if (panel) panel->SetActive(true);
}

namespace {
const bool reflected = [] {
    Reflect<LoadFailedNotice>()
        .Field("panel", &LoadFailedNotice::panel)
        .Field("loadingScreen", &LoadFailedNotice::loadingScreen);
    return true;
}();
}  // namespace

}  // namespace ib
