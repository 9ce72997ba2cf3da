/*
 * Registers the text element and its alignment names for reflection, and draws the string by
 * handing it to the painter with the alignment turned into two fractions.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflection.h"
#include "platform/ui/UiPainter.h"

namespace ib {
namespace {
const bool reflected = [] {
    ReflectEnum<TextAlignment>({
        {"UpperLeft", TextAlignment::UpperLeft},
        {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},
        {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter},
        {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},
        {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    });
    Reflect<Text>()
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
    return true;
}();
}  // namespace

void Text::Draw(UiPainter& painter, const Rect& r) const {
    const int i = static_cast<int>(alignment);
    // Relies on the enumerators running left to right, then top to bottom, three to a row;
    // reordering them would misplace text. MiddleRight is 5, so x = 2 * 0.5 = 1 and y = 1 - 1 *
    // 0.5 = 0.5.
    const Vec2 align{static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
    painter.Label(text, r, fontSize, color, align);
}

}  // namespace ib
