#pragma once
// The virtual-input layer of one world: named axes and held buttons that on-screen controls (the
// stick, the fire buttons) and scripts set, and that game code reads. On desktop the keyboard feeds
// it too: the engine axes "Horizontal"/"Vertical" (arrows/WASD, gamepad stick) stand in for an axis
// nobody set, and bound keys (Space → "Gun", Left Shift → "Shift") hold their buttons.
// Owned by the InputSystem; reach it through VirtualInput or InputSystem::virtualControls().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"

namespace ib {

class InputSystem;

class VirtualControls {
public:
    explicit VirtualControls(const InputSystem& input);
    VirtualControls(const VirtualControls&) = delete;
    VirtualControls& operator=(const VirtualControls&) = delete;

    /// Sets axis `name` [clamped to [-1, 1]]; 0 hands the axis back to the keyboard on desktop.
    void SetAxis(std::string_view name, float value);
    /// The set value when it is not 0, else (with desktop keys on) the engine axis of that name
    /// ("Horizontal", "Vertical"), else 0.
    float GetAxis(std::string_view name) const;
    /// Holds or releases button `name`. A change made between frames shows in the next frame; one
    /// made during a frame shows in that frame.
    void SetButton(std::string_view name, bool held);
    /// Held by a control, or by its bound key (desktop keys on).
    bool GetButton(std::string_view name) const;
    /// Went down this frame (only this frame).
    bool GetButtonDown(std::string_view name) const;
    /// Went up this frame (only this frame).
    bool GetButtonUp(std::string_view name) const;
    /// Binds a desktop key to hold button `name` (Key::None removes the binding).
    void BindKey(std::string_view name, Key key);
    /// The desktop key bound to button `name` (Key::None without one).
    Key BoundKey(std::string_view name) const;
    /// Forgets every axis and button value (bindings stay).
    void Reset();

private:
    struct Entry {
        std::string name;
        float axis = 0;
        bool held = false;
        int64_t downFrame = -1;
        int64_t upFrame = -1;
        Key key = Key::None;
    };
    const Entry* Find(std::string_view name) const;
    Entry& Get(std::string_view name);
    bool KeysOn() const;

    const InputSystem& input_;
    std::vector<Entry> entries_;  // a handful of names: a linear search beats hashing here
};

}  // namespace ib
