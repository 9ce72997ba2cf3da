/*
 * Derives the canvas scale from the current screen on each call; size and rootRect divide screen
 * pixels by it.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/render/Screen.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Canvas>()
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);
    return true;
}();

// Zero, negative, infinite and NaN values give the fallback, so scaleFactor can divide by the
// result.
float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}
}  // namespace

float Canvas::scaleFactor() const {
    float rw = Positive(referenceResolution.x, 1280), rh = Positive(referenceResolution.y, 720);
    float sx = static_cast<float>(Screen::width()) / rw, sy = static_cast<float>(Screen::height()) / rh;
    float m = std::isfinite(matchWidthOrHeight) ? Math::Clamp01(matchWidthOrHeight) : 1;
    if (m == 1) return sy;
    if (m == 0) return sx;
    // At twice the reference width, the same height and a match of 0.5, this gives exp(0.5 × ln
    // 2), about 1.41.
    return std::exp(std::log(sx) * (1 - m) + std::log(sy) * m);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Rect Canvas::rootRect() const {
    const float s = scaleFactor();
    const SafeInsets& in = Screen::safeInsets();
    auto f = [s](int v) { return static_cast<float>(v) / s; };
    // The second point is the top right corner, not a size: 2560 pixels at scale 2 with a right
    // inset of 100 gives 1280 - 50 = 1230.
    return {{f(in.left), f(in.bottom)}, size() - Vec2(f(in.right), f(in.top))};
}

Canvas* Canvas::Of(const Entity& entity) {
    return entity.GetComponentInParent<Canvas>().Get();
}

}  // namespace ib
