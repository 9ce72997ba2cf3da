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
    /// Laid out in its parent's whole rect instead of the safe area (Canvas::rootRect): a panel of
    /// the canvas, or of another such panel, whose backing covers the notch too. Its children still
    /// lay out in the part of it inside the safe area, so no button of the panel sits under the notch.
    bool ignoreSafeArea = false;

    /// This element's rect, given its parent's (both in the same units).
    Rect ComputeRect(const Rect& parent) const;
    /// Where an element goes: its own rect and the one its children lay out in.
    struct Placement {
        Rect own;
        Rect children;
    };
    /// Lays out `e` (with its rect `r`, or none: it fills its parent's area) in its parent, whose
    /// own rect is `parentOwn` (the whole canvas for the canvas itself) and whose children lay out
    /// in `parentArea` (the safe area for the canvas). An element that ignores the safe area lays
    /// out in `parentOwn`, so its backing covers the notch too, while its children keep to the part
    /// of it inside `parentArea`. `scale` is the canvas's scale factor (screen pixels per reference
    /// pixel), for a screen-positioned element.
    static Placement Place(const Entity& e, const UiRect* r, const Rect& parentOwn, const Rect& parentArea,
                           float scale);

    /// The rect of `entity` on the screen [pixels, y up]: laid out from its nearest canvas down.
    /// Empty (containing nothing) when no canvas is above it.
    static Rect ScreenRectOf(const Entity& entity);
};

}  // namespace ib
