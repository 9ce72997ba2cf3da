#pragma once
// Static access to the current world's input (World::Current()); the first call on a world without
// an InputSystem adds one. Readings are this frame's: a key pressed before a frame reads "down"
// during that frame only.

#include <string_view>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace ib {

class InputSystem;

class Input {
public:
    /// The current world's input system (added when missing).
    static InputSystem& system();
    /// Held this frame.
    static bool GetKey(Key key);
    /// Went down this frame.
    static bool GetKeyDown(Key key);
    /// Went up this frame.
    static bool GetKeyUp(Key key);
    /// Smoothed engine axis ("Horizontal", "Vertical") in [-1, 1]; see InputSystem.
    static float GetAxis(std::string_view name);
    /// Unsmoothed engine axis: -1, 0 or 1 from keys, or the stick's value.
    static float GetAxisRaw(std::string_view name);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    /// Whether any key is held.
    static bool anyKey();
};

}  // namespace ib
