/*
 * Sums unscaled frame times and counts frames, then writes their average to the Text on the same
 * entity; while the option is off, the text stays empty and both counters stay at zero.
 */
#include "level/FrameTimeLabel.h"

#include <cstdio>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/GameOptions.h"

namespace ib {

void FrameTimeLabel::OnFrame() {
    Text* text = entity().GetComponent<Text>().Get();
    if (!text) return;
    if (!GameOptions::Instance().showFrameTime) {
        if (!text->text.empty()) text->text.clear();
        sum_ = 0, frames_ = 0;
        return;
    }
    sum_ += Time::UnscaledDelta();
    ++frames_;
    // An empty label skips the wait, so a number appears at once. Later, 15 frames in 0.25 s give
    // 16.7 ms and 60 fps.
    if (sum_ < 0.25 && !text->text.empty()) return;
    const double ms = frames_ > 0 ? sum_ * 1000.0 / frames_ : 0;
    char line[48];
    std::snprintf(line, sizeof line, "%.1f ms  %d fps", ms, ms > 0 ? static_cast<int>(1000.0 / ms + 0.5) : 0);
    text->text = line;  // fits the string's own buffer: no allocation
    sum_ = 0, frames_ = 0;
}

namespace {
const bool reflected = [] {
    Reflect<FrameTimeLabel>();
    return true;
}();
}  // namespace

}  // namespace ib
