#pragma once
// A line (or lines) of text drawn inside its UiRect.

#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"

namespace ib {

/// Where the text sits inside its rect.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    /// UTF-8; "\n" breaks lines.
    std::string text;
    Color color{0, 0, 0, 1};
    /// Glyph height [reference pixels, > 0].
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;

    void Draw(UiPainter& painter, const Rect& screen) const override;
    Layer layer() const override { return Layer::Label; }
};

}  // namespace ib
