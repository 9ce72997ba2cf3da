/*
 * Weighs the motions of a blend for one parameter point: each takes the lowest of its ramps
 * towards the other motions, and the results are divided by their sum.
 */
#include "platform/anim/AnimatorBlend.h"

#include <algorithm>

namespace ib {

void AnimatorBlend::Weights(float px, float py, std::span<float> out) const {
    const size_t n = std::min(out.size(), motions.size());
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const AnimatorMotion& a = motions[i];
        float w = 1;
        for (size_t j = 0; j < motions.size() && w > 0; ++j) {
            if (j == i) continue;
            const float dx = motions[j].x - a.x, dy = motions[j].y - a.y;
            const float span = dx * dx + dy * dy;
            if (span <= 0) continue;  // two motions on one point share it
            // Motions at x 0 and 1 with px 0.25 get 0.75 and 0.25.
            w = std::min(w, 1 - ((px - a.x) * dx + (py - a.y) * dy) / span);
        }
        out[i] = std::max(w, 0.0f);
        sum += out[i];
    }
    for (size_t i = 0; i < n; ++i) out[i] = sum > 0 ? out[i] / sum : (i == 0 ? 1.0f : 0.0f);
}

}  // namespace ib
