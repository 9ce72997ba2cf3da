#pragma once
// One pointer event of a frame: a finger or the mouse going down, moving or going up.

#include "platform/math/Math.h"

namespace ib {

enum class PointerPhase { Down, Move, Up };

/// `pointer` identifies one finger for as long as it touches (the mouse is pointer 0);
/// `position` is in screen pixels, x from the left, y from the bottom.
struct PointerEvent {
    int pointer = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position{0, 0};
};

}  // namespace ib
