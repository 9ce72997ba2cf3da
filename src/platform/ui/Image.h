#pragma once
// A sprite drawn over its UiRect, tinted by a colour (and by a Button's tint on the same entity).

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ib {

class Image : public Component {
public:
    /// File name in assets/sprites/ ("" draws a plain rectangle of the colour).
    std::string sprite;
    Color color{1, 1, 1, 1};
};

}  // namespace ib
