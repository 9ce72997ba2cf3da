#pragma once
// The layout of one UI element inside its parent's rect, in reference pixels (see Canvas):
// the anchors mark fractions of the parent's rect [0, 1]; the element's size is the span between the
// anchors plus `sizeDelta` (so with both anchors at one point, sizeDelta is the size); the pivot, a
// fraction of the element's own rect, sits at the anchors' pivot-weighted point plus
// `anchoredPosition`. An element without a UiRect fills its parent.

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace ib {

class Entity;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Size beyond the anchors' span [reference pixels].
    Vec2 sizeDelta{100, 100};
    /// Pivot offset from the anchors' point [reference pixels].
    Vec2 anchoredPosition{0, 0};

    /// Placed by code instead of the anchors: the pivot sits at the entity's position [screen pixels,
    /// x, y], with `sizeDelta` as its size (the cross-hair, which a tween moves across the screen).
    bool screenPositioned = false;
    /// Laid out in the whole screen instead of its safe area (Canvas::rootRect), for an element of the
    /// canvas itself: a panel whose backing covers the notch too. Its children still lay out in the
    /// part of it inside the safe area, so no button of the panel sits under the notch.
    bool ignoreSafeArea = false;

    /// This element's rect, given its parent's (both in the same units).
    Rect ComputeRect(const Rect& parent) const;
    /// The rect this element's children lay out in, given its own rect and the canvas's safe area:
    /// its own, but for a canvas's whole-screen panel the part of it inside the safe area.
    Rect ChildArea(const Rect& own, const Rect& safeArea, bool onCanvas) const {
        return ignoreSafeArea && onCanvas ? own.Intersected(safeArea) : own;
    }

    /// The rect of `entity` on the screen [pixels, y up]: laid out from its nearest canvas down.
    /// Empty (containing nothing) when no canvas is above it.
    static Rect ScreenRectOf(const Entity& entity);
};

}  // namespace ib
