#pragma once
// Static access to the current world's virtual-input layer (see VirtualControls): the axes
// "Horizontal"/"Vertical" and buttons such as "Gun" and "Shift" that the on-screen stick and
// buttons hold, and on desktop also WASD, Space and Left Shift.

#include <string_view>

namespace ib {

class VirtualControls;

class VirtualInput {
public:
    /// The current world's virtual-input layer (its InputSystem is added when missing).
    static VirtualControls& controls();
    /// Sets axis `name` [clamped to [-1, 1]].
    static void SetAxis(std::string_view name, float value);
    /// Axis `name` in [-1, 1]: the set value, else on desktop the engine axis of that name.
    static float GetAxis(std::string_view name);
    /// Holds or releases button `name`.
    static void SetButton(std::string_view name, bool held);
    /// Held now.
    static bool GetButton(std::string_view name);
    /// Went down this frame.
    static bool GetButtonDown(std::string_view name);
    /// Went up this frame.
    static bool GetButtonUp(std::string_view name);
};

}  // namespace ib
