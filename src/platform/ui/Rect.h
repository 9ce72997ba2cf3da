#pragma once
// An axis-aligned rectangle in 2D (screen pixels or canvas units, y up).

#include <algorithm>

#include "platform/math/Math.h"

namespace ib {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    /// Width and height (negative when min > max: such a rect contains nothing).
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// Half-open: min edges inside, max edges outside, so an empty rect contains nothing and two
    /// rects that share an edge never both contain a point on it.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    /// Both corners multiplied by `s` (canvas units → screen pixels).
    Rect Scaled(float s) const { return {min * s, max * s}; }
    /// The part of this rect inside `other` (empty, min > max, when they do not meet).
    Rect Intersected(const Rect& other) const {
        return {{std::max(min.x, other.min.x), std::max(min.y, other.min.y)},
                {std::min(max.x, other.max.x), std::min(max.y, other.max.y)}};
    }
    bool operator==(const Rect&) const = default;
    /// A square centred at `c` with side `side`.
    static Rect Square(Vec2 c, float side) { return {c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)}; }
};

}  // namespace ib
