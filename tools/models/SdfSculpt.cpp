/*
 * Evaluates an ordered list of brushes as a single distance field with colours. Add and Paint
 * append steps, and each query replays the whole list, so the order of calls shapes the result and
 * a query costs one pass over the brushes. Distance and Colour fold the steps with the same blend
 * weights, while Bounds and JointDistance look at union brushes alone.
 */
#include "SdfSculpt.h"

#include <algorithm>
#include <limits>

namespace ib::models {

namespace {

constexpr glm::vec4 kMissingColour{1, 0, 1, 1};

glm::vec4 Slot(const Palette& palette, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= palette.size()) return kMissingColour;
    return palette[static_cast<std::size_t>(slot)];
}

}  // namespace

// The reference points into the vector, so finish the chained setters before the next Add or
// Paint, which may reallocate it.
SdfBrush& SdfSculpt::Add(const SdfBrush& brush) {
    brushes_.push_back({brush, false});
    return brushes_.back().brush;
}

SdfBrush& SdfSculpt::Paint(const SdfBrush& brush) {
    brushes_.push_back({brush, true});
    return brushes_.back().brush;
}

float SdfSculpt::Distance(glm::vec3 p) const {
    float d = std::numeric_limits<float>::max();
    bool first = true;
    for (const auto& step : brushes_) {
        if (step.paintOnly) continue;
        float db = step.brush.Distance(p);
        float k = std::max(step.brush.smooth, 1e-6f);
        if (step.brush.blend == BrushBlend::Union) {
            if (first) {
                d = db;
            } else {
                // h is the share kept from the earlier shape. With d = db = 0.01 and k = 0.02, h
                // is 0.5 and the result 0.01 - 0.005 = 0.005, a small fillet; once the distances
                // differ by k or more this is a plain minimum.
                float h = std::clamp(0.5f + 0.5f * (db - d) / k, 0.0f, 1.0f);
                d = glm::mix(db, d, h) - k * h * (1 - h);
            }
            // Carving steps ahead of the first union are skipped, as there is nothing to cut yet.
            first = false;
        } else if (!first) {
            float h = std::clamp(0.5f - 0.5f * (d + db) / k, 0.0f, 1.0f);
            d = glm::mix(d, -db, h) + k * h * (1 - h);
        }
    }
    return d;
}

glm::vec4 SdfSculpt::Colour(glm::vec3 p, const Palette& palette) const {
    float d = std::numeric_limits<float>::max();
    glm::vec4 c = kMissingColour;
    bool first = true;
    for (const auto& step : brushes_) {
        float db = step.brush.Distance(p);
        float k = std::max(step.brush.smooth, 1e-6f);
        glm::vec4 cb = Slot(palette, step.brush.colour);
        if (step.paintOnly) {
            // Paint is half strength on its brush's boundary and full at depth k; d stays
            // untouched, so later blends still match Distance.
            c = glm::mix(c, cb, std::clamp(0.5f - 0.5f * db / k, 0.0f, 1.0f));
        } else if (step.brush.blend == BrushBlend::Union) {
            if (first) {
                d = db;
                c = cb;
            } else {
                float h = std::clamp(0.5f + 0.5f * (db - d) / k, 0.0f, 1.0f);
                // Must stay in step with Distance, or colour seams drift off the shape's seams.
                d = glm::mix(db, d, h) - k * h * (1 - h);
                c = glm::mix(cb, c, h);
            }
            first = false;
        } else if (!first) {
            float h = std::clamp(0.5f - 0.5f * (d + db) / k, 0.0f, 1.0f);
            d = glm::mix(d, -db, h) + k * h * (1 - h);
            c = glm::mix(c, cb, h);
        }
    }
    return c;
}

glm::vec3 SdfSculpt::Normal(glm::vec3 p) const {
    constexpr float e = 1e-3f;
    // Central differences; the division by 2e is left out because only the direction is kept.
    glm::vec3 g(Distance(p + glm::vec3(e, 0, 0)) - Distance(p - glm::vec3(e, 0, 0)),
                Distance(p + glm::vec3(0, e, 0)) - Distance(p - glm::vec3(0, e, 0)),
                Distance(p + glm::vec3(0, 0, e)) - Distance(p - glm::vec3(0, 0, e)));
    float len = glm::length(g);
    return len > 1e-12f ? g / len : glm::vec3(0, 1, 0);
}

float SdfSculpt::JointDistance(glm::vec3 p, int joint) const {
    float best = std::numeric_limits<float>::max();
    for (const auto& step : brushes_) {
        if (step.paintOnly || step.brush.blend != BrushBlend::Union || step.brush.joint != joint) continue;
        best = std::min(best, step.brush.Distance(p));
    }
    return best;
}

int SdfSculpt::JointCount() const {
    int count = 0;
    for (const auto& step : brushes_) count = std::max(count, step.brush.joint + 1);
    return count;
}

void SdfSculpt::Bounds(glm::vec3& lo, glm::vec3& hi) const {
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = -lo;
    for (const auto& step : brushes_) {
        if (step.paintOnly || step.brush.blend != BrushBlend::Union) continue;
        glm::vec3 blo, bhi;
        step.brush.Bounds(blo, bhi);
        // A smooth union can bulge past its brushes by a fraction of the blend width, hence the
        // padding. Carving only removes material, so it needs no room.
        lo = glm::min(lo, blo - step.brush.smooth);
        hi = glm::max(hi, bhi + step.brush.smooth);
    }
    if (lo.x > hi.x) lo = hi = glm::vec3(0);
}

}  // namespace ib::models
