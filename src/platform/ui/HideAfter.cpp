/*
 * Deactivates its entity a set time after being enabled; OnDisable cancels the pending Hide, so an
 * old one cannot cut short the next showing.
 */
#include "platform/ui/HideAfter.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"

namespace ib {

void HideAfter::OnEnable() {
    Schedule("Hide", seconds);
}

void HideAfter::OnDisable() {
    CancelScheduled("Hide");
}

void HideAfter::Hide() {
    entity().SetActive(false);
}

namespace {
const bool reflected = [] {
    Reflect<HideAfter>().Field("seconds", &HideAfter::seconds).Call("Hide", &HideAfter::Hide);
    return true;
}();
}  // namespace

}  // namespace ib
