#pragma once
// A sprite drawn over its UiRect, tinted by a colour (and by the tint of a widget on its entity, such
// as a button's; a slider or a virtual button on its entity draws it its own way). While visible and
// a raycast target it keeps taps from whatever lies behind it; on a widget's entity or under it in
// the hierarchy (a button's icon) it takes them for that widget.

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace ib {

class Widget;

class Image : public Graphic {
public:
    /// File name in assets/sprites/ ("" draws a plain rectangle of the colour).
    std::string sprite;
    Color color{1, 1, 1, 1};
    /// Stops taps (false: a decoration that taps go through).
    bool raycastTarget = true;

    void Draw(UiPainter& painter, const Rect& screen) const override;
    bool BlocksPointers() const override { return raycastTarget; }
    void Relink() override;

private:
    Ref<Widget> widget_;  // the enabled widget on its entity
};

}  // namespace ib
