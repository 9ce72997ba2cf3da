/*
 * Turns the player's entry into a trigger into a single event call.
 */
#include "tutorial/TutorialSportTriggers.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace ib {

void TutorialSportTriggers::OnTriggerEnter(Collider& other) {
    // Without a listener the spot stays on, so that entry does not use it up.
    if (!other.entity().CompareTag("Player") || onPlayerEnter.empty()) return;
    Log::Info("On Spot");
    // Listeners already find the spot inactive.
    entity().SetActive(false);
    onPlayerEnter.Invoke();
}

namespace {
const bool reflected = [] {
    Reflect<TutorialSportTriggers>().Field("onPlayerEnter", &TutorialSportTriggers::onPlayerEnter);
    return true;
}();
}  // namespace

}  // namespace ib
