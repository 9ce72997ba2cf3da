#pragma once
// The root of a screen-space UI. Its children are laid out in reference pixels (UiRect) on a canvas of
// the reference resolution's proportions, then scaled to the screen:
//   scale = (screen width / reference width)^(1 - match) × (screen height / reference height)^match
// With the default match = 1 the scale is screen height / reference height: the UI keeps its height
// and widens or narrows with the screen's aspect (what a phone held sideways wants). The canvas spans
// the whole screen, so its size in reference pixels is the screen size / scale.

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace ib {

class Entity;

class Canvas : public Component {
public:
    /// The resolution the UI was authored for [pixels, > 0].
    Vec2 referenceResolution{1280, 720};
    /// 0: match the width, 1: match the height, between: a blend in log space [0, 1].
    float matchWidthOrHeight = 1;
    /// Canvases with a higher sort order draw (and take pointers) on top.
    int sortOrder = 0;

    /// Screen pixels per reference pixel [> 0].
    float scaleFactor() const;
    /// The canvas size in reference pixels.
    Vec2 size() const;
    /// Where its children are laid out: the screen minus its safe insets (Screen::safeInsets), in
    /// reference pixels from the bottom left.
    Rect rootRect() const;

    /// The nearest canvas on `entity` or its ancestors, or null.
    static Canvas* Of(const Entity& entity);
};

}  // namespace ib
