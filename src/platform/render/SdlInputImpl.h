#pragma once
// Touch and gamepad input from SDL events, fed to the attached world's InputSystem (the window
// forwards keys and the mouse itself). The Window owns one and hands it every event it reads.
//   - Every finger is its own pointer: ids from 1 (the lowest free one), positions in drawable
//     pixels from the bottom left, down/move/up as the finger does.
//   - Game controllers (SDL's game-controller layout; plugged in and out at any time): sticks and
//     triggers → SetGamepadAxis (the engine axes, and so the virtual axes on desktop, follow the left
//     stick), every button → SetGamepadButton; also A → virtual button "Gun", B → "Punch", either
//     shoulder → "Shift" and the Left Shift key, Y → the T key, X → the E key, Start → the Escape
//     key (the keys are the on-screen buttons' shortcuts: run, transform, power, pause/back).
// Events from controllers never opened (pushed by tests) are taken as well.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <vector>

#include "platform/input/Key.h"
#include "platform/render/EventSinkImpl.h"

namespace ib {

class InputSystem;
class World;

class SdlInput : public EventSink {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Starts SDL's game-controller subsystem (plugged pads then arrive as device-added events).
    void Open();
    /// Feeds `world`'s InputSystem from now on (null: nothing); forgets the fingers down.
    void Attach(World* world);
    void OnEvent(const SDL_Event& event) override;

    /// Fingers touching now.
    size_t fingerCount() const { return fingers_.size(); }
    /// Controllers open now.
    size_t gamepadCount() const { return pads_.size(); }

private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int pointer;
    };
    void OnFinger(const SDL_TouchFingerEvent& e, uint32_t type);
    void OnButton(uint8_t button, bool held);
    static void Hold(InputSystem& input, Key key, bool held);
    void ReleasePad();
    int FreePointer() const;

    World* world_ = nullptr;
    bool open_ = false;
    std::vector<Finger> fingers_;
    std::vector<SDL_GameController*> pads_;
    uint32_t shoulders_ = 0;  // one bit per held button that runs: "Shift" is held while any is
};

}  // namespace ib
