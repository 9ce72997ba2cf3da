/*
 * Links an image to the first enabled Widget on its entity and draws its sprite as one quad,
 * multiplying in that widget's tint unless the widget says it draws the image itself.
 */
#include "platform/ui/Image.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/Widget.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Image>()
        .Asset("sprite", &Image::sprite, "sprites")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
    return true;
}();

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void Image::Relink() {
    widget_ = {};
    for (size_t i = 0; i < entity().componentCount() && !widget_; ++i)
        if (auto* w = dynamic_cast<Widget*>(entity().componentAt(i)); w && w->enabled())
            widget_ = Ref<Widget>(*w);
}

void Image::Draw(UiPainter& painter, const Rect& r) const {
    const Widget* widget = widget_.Get();
    // A Slider, for one, answers true and paints its track and fill in this image's colour, so a
    // quad here would be painted as well as those.
    if (widget && widget->DrawsImage(*this)) return;
    const Color c = widget ? Times(color, widget->ImageTint()) : color;
    painter.Quad(r, c, sprite.empty() ? 0 : painter.Sprite(sprite));
}

}  // namespace ib
