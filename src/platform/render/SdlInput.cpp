/*
 * Turns SDL touch and controller events into calls on the attached world's InputSystem. Device
 * events are handled even with no world attached, so pads are tracked from the start, while
 * touches, sticks and buttons need a world. A finger is matched to a pointer id for as long as it
 * is down. A pad button is recorded raw first, then looked up in the player's bindings and passed
 * on as an on-screen button or a key. Open() has to succeed before SDL reports plugged pads.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlInputImpl.h"

namespace ib {
namespace {

// On false `axis` is left unset, so the caller must check the result before reading it.
bool AxisOf(uint8_t sdl, GamepadAxis& axis) {
    switch (sdl) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            axis = GamepadAxis::LeftX;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            axis = GamepadAxis::LeftY;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            axis = GamepadAxis::RightX;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            axis = GamepadAxis::RightY;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            axis = GamepadAxis::LeftTrigger;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            axis = GamepadAxis::RightTrigger;
            return true;
        default:
            return false;
    }
}

// Face buttons are named by their place on the pad, so SDL's A is South and its Y is North.
// Buttons not listed, such as the guide button, return false and leave `button` unset.
bool ButtonOf(uint8_t sdl, GamepadButton& button) {
    using B = GamepadButton;
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A:
            button = B::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            button = B::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            button = B::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            button = B::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            button = B::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            button = B::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            button = B::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            button = B::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            button = B::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            button = B::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            button = B::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            button = B::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            button = B::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            button = B::DpadRight;
            return true;
        default:
            return false;
    }
}

// The instance id stays with a pad while it is connected, whereas its device index can shift as
// others come and go. That makes it the key for finding a pad in the list.
SDL_JoystickID InstanceOf(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

}  // namespace

SdlInput::SdlInput() {
    // Room for the usual case, not a limit: the lists still grow beyond it.
    fingers_.reserve(10);
    pads_.reserve(4);
}

SdlInput::~SdlInput() {
    // Pads are closed before the subsystem they belong to shuts down. SDL counts the users of a
    // subsystem, so it is quit only if Open() started it.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Open() {
    if (open_) return;
    // Stays false on failure, so a later Open() tries again.
    open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!open_) Log::Warn(std::string("no gamepad support: ") + SDL_GetError());
}

void SdlInput::Attach(World* world) {
    world_ = world;
    // A finger still down across the switch has no entry any more, so its moves and its lift are
    // ignored until it touches anew. Open pads are kept.
    fingers_.clear();
    shoulders_ = 0;
}

int SdlInput::FreePointer() const {
    // The lowest id not in use: with pointers 1 and 3 down the result is 2. It ends because the
    // list of fingers is finite.
    for (int id = 1;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointer == id; }))
            return id;
}

void SdlInput::OnFinger(const SDL_TouchFingerEvent& e, uint32_t type) {
    InputSystem& input = InputSystem::Of(*world_);
    // SDL gives fractions of the window from the top left; the game reads pixels from the bottom left.
    const Vec2 at{e.x * static_cast<float>(Screen::width()),
                  (1 - e.y) * static_cast<float>(Screen::height())};
    // Finger ids are told apart per touch device, so both ids must match.
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.touch == e.touchId && f.finger == e.fingerId; });
    if (type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) {  // a down we never saw go up: end it first
            input.PointerUp(it->pointer, at);
            fingers_.erase(it);
        }
        // Chosen after any stale entry is gone, so a finger that comes down twice can get its old
        // id back.
        const int pointer = FreePointer();
        fingers_.push_back({e.touchId, e.fingerId, pointer});
        input.PointerDown(pointer, at);
    } else if (it != fingers_.end()) {
        // Moves and lifts of a finger with no entry fall through without effect.
        if (type == SDL_FINGERMOTION) {
            input.PointerMove(it->pointer, at);
        } else {
            input.PointerUp(it->pointer, at);
            fingers_.erase(it);
        }
    }
}

void SdlInput::Hold(InputSystem& input, Key key, bool held) {
    held ? input.PressKey(key) : input.ReleaseKey(key);
}

void SdlInput::OnButton(uint8_t sdl, bool held) {
    InputSystem& input = InputSystem::Of(*world_);
    GamepadButton button;
    if (!ButtonOf(sdl, button)) return;
    // The raw button state is set whatever the bindings say, so code reading the pad directly sees
    // unbound buttons too.
    input.SetGamepadButton(button, held);
    const InputAction* action = input.bindings().ActionOfPad(button);
    // The right shoulder runs too, unless the player gave it to another action.
    if (!action && button == GamepadButton::RightShoulder) action = input.bindings().Find("Run");
    if (!action) return;
    VirtualControls& controls = input.virtualControls();
    if (std::string_view(action->name) == "Run") {
        // Either shoulder (or whatever runs now) holds the run button while any of them is down.
        const uint32_t bit = 1u << static_cast<uint32_t>(button);
        const bool before = shoulders_ != 0;
        shoulders_ = held ? shoulders_ | bit : shoulders_ & ~bit;
        if (before != (shoulders_ != 0)) {
            controls.SetButton("Shift", shoulders_ != 0);
            Hold(input, action->defaultKey, shoulders_ != 0);  // the run button's key
        }
    } else if (*action->virtualButton) {
        // Reached when the action names an on-screen button, that is, when the name is not empty.
        controls.SetButton(action->virtualButton, held);
    } else {
        Hold(input, action->defaultKey, held);  // works the on-screen button through its shortcut key
    }
}

void SdlInput::ReleasePad() {
    InputSystem& input = InputSystem::Of(*world_);
    // Axes have no release event of their own to wait for, so they are set back to rest here.
    for (size_t a = 0; a < kGamepadAxisCount; ++a) input.SetGamepadAxis(static_cast<GamepadAxis>(a), 0);
    // Goes through OnButton so the keys and on-screen buttons tied to each button are let go too
    // and the run bits clear. Numbers ButtonOf does not know return early there.
    for (uint8_t b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) OnButton(b, false);
}

void SdlInput::OnEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, good for opening the pad; for a
            // removed one it is the instance id. Hence the two cases look it up differently.
            if (SDL_IsGameController(e.cdevice.which))
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    const SDL_JoystickID id = InstanceOf(pad);
                    if (std::any_of(pads_.begin(), pads_.end(),
                                    [&](SDL_GameController* p) { return InstanceOf(p) == id; }))
                        SDL_GameControllerClose(pad);  // already open: drop the extra reference
                    else {
                        // The list owns the pad from here; it is closed on removal or in the
                        // destructor.
                        pads_.push_back(pad);
                        Log::Info(std::string("gamepad connected: ") +
                                  (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                    }
                }
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(pads_.begin(), pads_.end(),
                                   [&](SDL_GameController* p) { return InstanceOf(p) == e.cdevice.which; });
            if (it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                Log::Info("gamepad disconnected");
            }
            if (world_) ReleasePad();  // nothing stays held by a pad that is gone
            return;
        }
        default:
            break;
    }
    // From here on the events need an InputSystem to go to.
    if (!world_) return;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger, e.type);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis axis;
            if (!AxisOf(e.caxis.axis, axis)) break;
            // SDL's axes run from -32768 to 32767, so full positive gives exactly 1, 16384 about
            // 0.5, and a full negative push a hair past -1. Triggers rest at 0.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // SDL's sticks read positive downwards; the engine's up is positive.
            if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
            InputSystem::Of(*world_).SetGamepadAxis(axis, v);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace ib
