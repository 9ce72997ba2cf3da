#pragma once
// Which desktop key and which gamepad button work each of the game's actions. The game reads keys
// by the action's default key (Punch is F in the game's code and scenes); a rebinding translates the
// key the player presses into that default key (Translate), so nothing else changes. A key or a
// button works one action only: binding one that another action holds is refused and names it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace ib {

struct InputAction {
    const char* name;   // "Punch"
    const char* label;  // "Punch (gorilla)"
    Key defaultKey;
    GamepadButton defaultPad;  // GamepadButton::Count: none
    /// The on-screen button the pad holds, or "" when the pad works it through the default key.
    const char* virtualButton;
    Key key;
    GamepadButton pad;
};

class InputBindings {
public:
    /// The game's actions with their default keys and buttons.
    InputBindings();

    const std::vector<InputAction>& actions() const { return actions_; }
    /// The action named `name`, or null.
    const InputAction* Find(std::string_view name) const;
    /// The action gamepad button `button` works, or null.
    const InputAction* ActionOfPad(GamepadButton button) const;

    /// The key the game reads for physical key `key`: the default key of the action bound to it;
    /// Key::None for a default key whose action moved to another key; else `key` itself.
    Key Translate(Key key) const;

    /// Binds action `name` to `key` (Key::None and F12, the screenshot key, are refused). Returns ""
    /// when done, else why not ("F is already Punch (gorilla)"), changing nothing.
    std::string BindKey(std::string_view name, Key key);
    /// The same for a gamepad button.
    std::string BindPad(std::string_view name, GamepadButton button);
    /// Sets an action's key and button without the checks (restoring a saved set); false for an
    /// unknown name. Check the whole set with `consistent` afterwards.
    bool Assign(std::string_view name, Key key, GamepadButton button);
    /// Whether every action has a key, and no key or button works two actions.
    bool consistent() const;
    /// Every action back to its default key and button.
    void ResetToDefaults();

    /// "South" … "DpadRight"; "" for GamepadButton::Count.
    static const char* PadName(GamepadButton button);
    /// The button of that name, or GamepadButton::Count.
    static GamepadButton ParsePad(std::string_view name);

private:
    InputAction* Get(std::string_view name);
    std::vector<InputAction> actions_;
};

}  // namespace ib
