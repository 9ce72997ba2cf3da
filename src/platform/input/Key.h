#pragma once
// Keyboard keys by name, independent of any window library (the backend maps its codes to these).

#include <cstddef>
#include <string_view>

namespace ib {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    BackQuote,
    LeftBracket,
    RightBracket,
    Backslash,
    Count
};

/// Number of key codes, Key::None included (for tables indexed by key).
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

/// The key called `name`, ignoring case: the enum name ("Escape", "LeftShift", "F12", "UpArrow"),
/// a letter ("K"), a digit ("7") or a common alias ("Esc", "Enter", "Up", "Shift", "Ctrl").
/// Key::None when the name is unknown.
Key ParseKey(std::string_view name);
/// The canonical name of `key` ("Escape", "K", "Digit7"); "None" for None and out-of-range values.
const char* KeyName(Key key);

}  // namespace ib
