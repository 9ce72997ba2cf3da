/*
 * Keeps a table of actions, each with a current and a default key and pad button, and maps input
 * through it. BindKey and BindPad change one binding and refuse conflicts, returning the reason or
 * an empty string on success. Assign writes without those checks, so a caller that sets several
 * bindings can ask consistent() afterwards. Searches run in table order and the first match wins.
 */
#include "platform/input/InputBindings.h"

#include <array>

namespace ib {

namespace {
using B = GamepadButton;
constexpr B kNoPad = B::Count;

// PadName and ParsePad use the enum value as the index, so the order here must follow
// GamepadButton.
constexpr std::array<const char*, kGamepadButtonCount> kPadNames{
    "South", "East",      "West",       "North",  "LeftShoulder", "RightShoulder", "Back",
    "Start", "LeftStick", "RightStick", "DpadUp", "DpadDown",     "DpadLeft",      "DpadRight"};
}  // namespace

InputBindings::InputBindings() {
    actions_ = {
        {"Forward", "Move forward", Key::W, kNoPad, "", Key::W, kNoPad},
        {"Back", "Move back", Key::S, kNoPad, "", Key::S, kNoPad},
        {"Left", "Move left", Key::A, kNoPad, "", Key::A, kNoPad},
        {"Right", "Move right", Key::D, kNoPad, "", Key::D, kNoPad},
        {"Punch", "Punch (gorilla)", Key::F, B::East, "Punch", Key::F, B::East},
        {"Fire", "Fire (robot)", Key::Space, B::South, "Gun", Key::Space, B::South},
        {"Transform", "Transform", Key::T, B::North, "", Key::T, B::North},
        {"Power", "Power", Key::E, B::West, "", Key::E, B::West},
        {"Run", "Run (hold)", Key::LeftShift, B::LeftShoulder, "Shift", Key::LeftShift, B::LeftShoulder},
        {"Pause", "Pause", Key::Escape, B::Start, "", Key::Escape, B::Start},
    };
}

const InputAction* InputBindings::Find(std::string_view name) const {
    for (const InputAction& a : actions_)
        if (name == a.name) return &a;
    return nullptr;
}

InputAction* InputBindings::Get(std::string_view name) {
    // Casting const away is sound because this overload runs on a non-const object, whose table
    // may be modified.
    return const_cast<InputAction*>(Find(name));
}

// Actions without a pad button store kNoPad, so without the second test a query for kNoPad would
// return the first of them.
const InputAction* InputBindings::ActionOfPad(GamepadButton button) const {
    for (const InputAction& a : actions_)
        if (a.pad == button && button != kNoPad) return &a;
    return nullptr;
}

// Turns a pressed key into the default key of the action it is bound to. With Punch and Fire
// swapped, F gives Space and Space gives F. If Fire moves to a free key instead, Space gives None,
// so the old key stops firing. The loop runs on after movedAway is set, since a later action may
// hold the key. Keys no action uses pass unchanged.
Key InputBindings::Translate(Key key) const {
    bool movedAway = false;
    for (const InputAction& a : actions_) {
        if (a.key == key) return a.defaultKey;
        if (a.defaultKey == key) movedAway = true;
    }
    return movedAway ? Key::None : key;
}

std::string InputBindings::BindKey(std::string_view name, Key key) {
    InputAction* action = Get(name);
    if (!action) return "no action " + std::string(name);
    if (key == Key::None || key == Key::F12) return std::string(KeyName(key)) + " cannot be bound";
    // Skipping the action itself lets it be bound again to the key it already has. Two actions
    // cannot trade keys directly here, as the first step would collide.
    for (const InputAction& a : actions_)
        if (&a != action && a.key == key) return std::string(KeyName(key)) + " is already " + a.label;
    action->key = key;
    return {};
}

std::string InputBindings::BindPad(std::string_view name, GamepadButton button) {
    InputAction* action = Get(name);
    if (!action) return "no action " + std::string(name);
    if (button == kNoPad) return "no such button";
    for (const InputAction& a : actions_)
        if (&a != action && a.pad == button) return std::string(PadName(button)) + " is already " + a.label;
    action->pad = button;
    return {};
}

bool InputBindings::Assign(std::string_view name, Key key, GamepadButton button) {
    InputAction* action = Get(name);
    if (!action) return false;
    action->key = key;
    action->pad = button;
    return true;
}

// Compares each pair once. Every action needs a key of its own, while several may go without a pad
// button.
bool InputBindings::consistent() const {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].key == Key::None || actions_[i].key == Key::F12) return false;
        for (size_t j = i + 1; j < actions_.size(); ++j)
            if (actions_[i].key == actions_[j].key ||
                (actions_[i].pad == actions_[j].pad && actions_[i].pad != kNoPad))
                return false;
    }
    return true;
}

void InputBindings::ResetToDefaults() {
    for (InputAction& a : actions_) a.key = a.defaultKey, a.pad = a.defaultPad;
}

const char* InputBindings::PadName(GamepadButton button) {
    const auto i = static_cast<size_t>(button);
    // kNoPad equals the number of names, so it falls outside the table and gives an empty string.
    return i < kPadNames.size() ? kPadNames[i] : "";
}

// The match is exact, including case. An unknown name gives kNoPad, which BindPad refuses but
// Assign stores as no button.
GamepadButton InputBindings::ParsePad(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (name == kPadNames[i]) return static_cast<GamepadButton>(i);
    return kNoPad;
}

}  // namespace ib
