#pragma once
// The world's input: keys, pointers (touch and mouse) and one gamepad, as seen in this frame. A
// backend (the window's, in the app) or a script feeds events at any time; they are queued and
// applied at the start of the next frame, so a key pressed before a frame reads "went down" for
// that whole frame and no other. Also keeps the engine axes "Horizontal" and "Vertical" and the
// virtual-input layer. Works at time scale 0: axes are smoothed with unscaled time.
//
// Engine axes: the keyboard part (arrows or WASD: right/up +1, left/down -1) moves toward its target
// at `sensitivity` units/s, falls back to 0 at `gravity` units/s when no key is held, and snaps
// through 0 when reversed; the gamepad's left stick (outside `deadZone`) is taken as it is. The axis
// is whichever of the two is larger in magnitude.

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputBindings.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/VirtualControls.h"

namespace ib {

class World;

class InputSystem : public Service {
public:
    /// One piece of input fed and not applied yet (a recording of a play reads them).
    struct FedInput {
        enum class Kind : uint8_t { KeyDown, KeyUp, Pointer, Axis, Button };
        Kind kind;
        int code;     // key, gamepad axis, gamepad button or pointer id
        float value;  // an axis's value; for keys from the keyboard, the physical key (else 0)
        PointerPhase phase;
        Vec2 position;
    };

    explicit InputSystem(World& world);
    ~InputSystem() override;

    /// The world's input system, added when missing.
    static InputSystem& Of(World& world);
    /// Whether `name` is one of the engine axes ("Horizontal", "Vertical").
    static bool IsEngineAxis(std::string_view name);

    // --- Feeding (queued; applied at the start of the next frame) ---------------------------------
    void PressKey(Key key);
    void ReleaseKey(Key key);
    /// A key of the keyboard itself: translated by the bindings into the key the game reads (see
    /// InputBindings), and remembered as this frame's physical key (physicalKeyDown).
    void PressPhysicalKey(Key key);
    void ReleasePhysicalKey(Key key);
    /// Pointer `pointer` (mouse 0, fingers from 1) goes down at `position` [screen pixels, y up].
    void PointerDown(int pointer, Vec2 position);
    void PointerMove(int pointer, Vec2 position);
    void PointerUp(int pointer, Vec2 position);
    /// Sets a gamepad axis [sticks clamped to [-1, 1], triggers to [0, 1]].
    void SetGamepadAxis(GamepadAxis axis, float value);
    void SetGamepadButton(GamepadButton button, bool held);
    /// The backend polled at each frame start (null: none, input only comes from feeding calls).
    void SetBackend(std::unique_ptr<InputBackend> backend);

    // --- Frame -----------------------------------------------------------------------------------
    /// Polls (see Poll).
    void BeginFrame(World& world) override;
    /// Marks the time between frames: feeding from now on shows in the next frame.
    void EndFrame(World& world) override;
    /// Applies this frame's input once; later calls in the same frame do nothing. Services that read
    /// input in their own BeginFrame call it first, so the order services were added in is free.
    void Poll();

    // --- This frame's state ------------------------------------------------------------------------
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// Whether any key is held.
    bool anyKey() const { return held_.any(); }
    /// Smoothed engine axis in [-1, 1]; an unknown name reads 0 (with one warning per name).
    float GetAxis(std::string_view name) const;
    /// Unsmoothed engine axis: -1, 0 or 1 from keys, or the stick's value.
    float GetAxisRaw(std::string_view name) const;
    float GetGamepadAxis(GamepadAxis axis) const;
    bool GetGamepadButton(GamepadButton button) const;
    bool GetGamepadButtonDown(GamepadButton button) const;
    bool GetGamepadButtonUp(GamepadButton button) const;
    /// This frame's pointer events, in the order they happened (valid until the next frame).
    std::span<const PointerEvent> pointerEvents() const { return frameEvents_; }
    /// Whether pointer `pointer` is down; its last position goes to `position` when given.
    bool IsPointerDown(int pointer, Vec2* position = nullptr) const;
    /// Number of pointers down.
    size_t pointerCount() const { return pointers_.size(); }

    /// The keyboard key that physically went down this frame, before translation (Key::None: none);
    /// the options screen binds it to an action.
    Key physicalKeyDown() const { return physicalFrame_ == frame() ? physicalDown_ : Key::None; }
    /// Which keys and pad buttons work the game's actions.
    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }

    /// Whether the app has the focus and is in the foreground (the window says so; a game pauses
    /// itself when it goes) [default true].
    void SetAppFocused(bool focused) { appFocused_ = focused; }
    bool appFocused() const { return appFocused_; }
    /// The input fed since the frame began, in order; the next frame applies it.
    std::span<const FedInput> pending() const { return queue_; }

    /// The virtual-input layer (see VirtualControls).
    VirtualControls& virtualControls() { return virtual_; }
    const VirtualControls& virtualControls() const { return virtual_; }

    /// The frame now being read (the world's frame counter).
    int64_t frame() const;
    /// The frame in which a change made now shows: this one during a frame, the next between frames.
    int64_t FeedFrame() const;

    /// Keyboard feeds the virtual layer (WASD/arrows for axes, bound keys for buttons) [default on,
    /// off on Android].
    bool desktopKeys = true;
    /// Keyboard axis rise toward its target and fall back to 0 [units per real second, > 0].
    float sensitivity = 3;
    float gravity = 3;
    /// Stick magnitudes below this read 0; the rest is rescaled to [0, 1].
    float deadZone = 0.2f;

private:
    using Kind = FedInput::Kind;
    using Queued = FedInput;
    struct Pointer {
        int id;
        Vec2 position;
    };
    struct AxisState {
        float smoothed = 0;
        float keys = 0;  // raw keyboard target: -1, 0, 1
    };
    void Apply(const Queued& q);
    bool appFocused_ = true;
    InputBindings bindings_;
    Key physicalDown_ = Key::None;
    int64_t physicalFrame_ = -1;
    void UpdateAxes(float dt);
    int AxisIndex(std::string_view name) const;
    float Stick(int axisIndex) const;

    World& world_;
    std::unique_ptr<InputBackend> backend_;
    std::vector<Queued> queue_;
    std::vector<Queued> applying_;
    std::bitset<kKeyCount> held_, down_, up_;
    std::bitset<kGamepadButtonCount> padHeld_, padDown_, padUp_;
    float padAxes_[kGamepadAxisCount] = {};
    std::vector<Pointer> pointers_;
    std::vector<PointerEvent> frameEvents_;
    AxisState axes_[2];
    VirtualControls virtual_;
    int64_t polledFrame_ = -1;
    bool betweenFrames_ = true;
    mutable std::vector<std::string> warned_;
};

}  // namespace ib
