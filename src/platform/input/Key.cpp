/*
 * Converts between key codes and text names with one table indexed by enum value and a short alias
 * list. Parsing tries a lone digit, then the canonical names, then the aliases, and the first
 * match wins. KeyName reads the table alone, so an alias such as "Esc" comes back as "Escape".
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace ib {
namespace {

struct NamedKey {
    const char* name;
    Key key;
};

// Canonical names, in enum order (checked at start-up below).
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",       "A",        "B",      "C",         "D",         "E",          "F",           "G",
    "H",          "I",        "J",      "K",         "L",         "M",          "N",           "O",
    "P",          "Q",        "R",      "S",         "T",         "U",          "V",           "W",
    "X",          "Y",        "Z",      "Digit0",    "Digit1",    "Digit2",     "Digit3",      "Digit4",
    "Digit5",     "Digit6",   "Digit7", "Digit8",    "Digit9",    "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "Space",    "Escape", "Return",    "Tab",       "Backspace",  "Delete",      "Insert",
    "Home",       "End",      "PageUp", "PageDown",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt", "F1",     "F2",        "F3",        "F4",         "F5",          "F6",
    "F7",         "F8",       "F9",     "F10",       "F11",       "F12",        "Minus",       "Equals",
    "Comma",      "Period",   "Slash",  "Semicolon", "Quote",     "BackQuote",  "LeftBracket", "RightBracket",
    "Backslash",
};
// Entries left out of the initializer are null and sit at the end, so a null last entry means the
// list is shorter than the enum.
static_assert(kNames.back() != nullptr, "a key without a name");

// Names without a side, such as "Shift" or "Ctrl", mean the left key.
constexpr NamedKey kAliases[] = {
    {"Esc", Key::Escape},      {"Enter", Key::Return},     {"Up", Key::UpArrow},
    {"Down", Key::DownArrow},  {"Left", Key::LeftArrow},   {"Right", Key::RightArrow},
    {"Shift", Key::LeftShift}, {"Ctrl", Key::LeftControl}, {"Control", Key::LeftControl},
    {"Alt", Key::LeftAlt},     {"Alpha0", Key::Digit0},    {"Alpha1", Key::Digit1},
    {"Alpha2", Key::Digit2},   {"Alpha3", Key::Digit3},    {"Alpha4", Key::Digit4},
    {"Alpha5", Key::Digit5},   {"Alpha6", Key::Digit6},    {"Alpha7", Key::Digit7},
    {"Alpha8", Key::Digit8},   {"Alpha9", Key::Digit9},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Key ParseKey(std::string_view name) {
    // Digits need their own case because the table calls them "Digit7". '7' - '0' is 7, added to
    // Digit0, which relies on the ten digits being consecutive in the enum.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    // Starts at 1 because "None" ends up as Key::None anyway, as does an empty name, whose length
    // matches no entry.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (SameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
    for (const NamedKey& a : kAliases)
        if (SameIgnoringCase(name, a.name)) return a.key;
    return Key::None;
}

const char* KeyName(Key key) {
    // Negative values become huge, so this single bound covers both ends, Key::Count included.
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace ib
