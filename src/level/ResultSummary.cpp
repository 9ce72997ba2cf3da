/*
 * Fills the result panel from the level controller each time the panel is enabled. Without a level
 * the images and text stay as they were, and unset star or time references are skipped.
 */
#include "level/ResultSummary.h"

#include <cmath>
#include <cstdio>

#include "level/LevelManager.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ib {

void ResultSummary::OnEnable() {
    const LevelManager* l = level.Get();
    if (!l) return;
    // A rating of 2 lights indexes 0 and 1 and leaves index 2 unlit.
    for (size_t i = 0; i < stars.size(); ++i)
        if (Image* star = stars[i].Get())
            star->sprite = static_cast<int>(i) < l->currentRating ? "star_on.png" : "star_off.png";
    if (Text* t = time.Get()) {
        // Converting NaN or infinity to int is undefined, so those become 0 first, as do negative
        // times.
        const float taken = std::isfinite(l->ratingTimer) ? std::fmax(l->ratingTimer, 0.f) : 0.f;
        // Capped at 59999 seconds, shown as 999:59; 125.7 becomes 125 and reads 02:05.
        const int seconds = static_cast<int>(std::fmin(taken, 999 * 60 + 59));
        char text[32];
        std::snprintf(text, sizeof text, "Time %02d:%02d", seconds / 60, seconds % 60);
        t->text = text;
    }
}

namespace {
const bool reflected = [] {
    Reflect<ResultSummary>()
        .Field("level", &ResultSummary::level)
        .Field("stars", &ResultSummary::stars)
        .Field("time", &ResultSummary::time);
    return true;
}();
}  // namespace

}  // namespace ib
