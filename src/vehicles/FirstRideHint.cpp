#include "vehicles/FirstRideHint.h"

#include <algorithm>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"

namespace ib {

namespace {
// The hints shown in this run; a handful of names, kept across scene loads.
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}
}  // namespace

void FirstRideHint::ForgetShown() {
    Shown().clear();
}

void FirstRideHint::OnEnable() {
    Entity* shownHint = hint.Get();
    if (!shownHint) return;
    std::vector<std::string>& shown = Shown();
    const bool first = std::find(shown.begin(), shown.end(), key) == shown.end();
    if (first) shown.push_back(key);
    shownHint->SetActive(first);
}

namespace {
const bool reflected = [] {
    Reflect<FirstRideHint>().Field("hint", &FirstRideHint::hint).Field("key", &FirstRideHint::key);
    return true;
}();
}  // namespace

}  // namespace ib
