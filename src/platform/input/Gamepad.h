#pragma once
// Gamepad axes and buttons, named by position (the backend maps its controller layout to these).

#include <cstddef>

namespace ib {

/// Sticks in [-1, 1] (right and up positive), triggers in [0, 1].
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

inline constexpr size_t kGamepadAxisCount = static_cast<size_t>(GamepadAxis::Count);
inline constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);

}  // namespace ib
