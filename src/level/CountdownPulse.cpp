/*
 * Turns the time since the ticking began into a scale and applies it to the sizes stored at start.
 * When the ticking stops the scale returns to exactly 1, which is written once to restore them,
 * and later silent frames leave early.
 */
#include "level/CountdownPulse.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace ib {

void CountdownPulse::OnStart() {
    if (UiRect* r = entity().GetComponent<UiRect>().Get()) size_ = r->sizeDelta;
    if (Text* t = label.Get()) fontSize_ = t->fontSize;
}

void CountdownPulse::OnFrame() {
    const bool ticking = tick && tick->activeInHierarchy();
    if (ticking && startedAt_ < 0) startedAt_ = Time::Now();
    // Clearing the start lets the next ticking begin with a full pulse.
    if (!ticking) startedAt_ = -1;
    // A sharp rise on each second's tick, then an ease back over the rest of the second.
    float s = 1;
    if (ticking) {
        const double phase = std::fmod(Time::Now() - startedAt_, 1.0);
        // With swell 0.35 the scale is 1.35 on the tick and about 1.02 half a second later.
        s = 1 + swell * static_cast<float>(std::exp(-6.0 * phase));
    }
    if (s == scale_) return;
    scale_ = s;
    if (UiRect* r = entity().GetComponent<UiRect>().Get()) r->sizeDelta = size_ * s;
    if (Text* t = label.Get()) t->fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize_) * s));
}

namespace {
const bool reflected = [] {
    Reflect<CountdownPulse>()
        .Field("tick", &CountdownPulse::tick)
        .Field("label", &CountdownPulse::label)
        .Field("swell", &CountdownPulse::swell);
    return true;
}();
}  // namespace

}  // namespace ib
