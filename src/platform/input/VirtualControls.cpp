/*
 * Keeps a small table of named entries, each holding an axis value, a held flag with the frames of
 * its last changes, and a bound key. Setters create an entry on first use; getters only look it
 * up, then combine it with the keyboard state of the InputSystem when desktopKeys is on.
 */
#include "platform/input/VirtualControls.h"

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/math/Math.h"

namespace ib {

VirtualControls::VirtualControls(const InputSystem& input) : input_(input) {
    BindKey("Gun", Key::Space);
    BindKey("Shift", Key::LeftShift);
    BindKey("Punch", Key::F);  // the melee button has no key of its own on a desktop otherwise
}

const VirtualControls::Entry* VirtualControls::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// Adding an entry can move the whole vector, so pointers from Find and references from here last
// only until the next new name.
VirtualControls::Entry& VirtualControls::Get(std::string_view name) {
    for (Entry& e : entries_)
        if (e.name == name) return e;
    Entry& e = entries_.emplace_back();
    e.name = std::string(name);
    return e;
}

bool VirtualControls::KeysOn() const {
    return input_.desktopKeys;
}

void VirtualControls::SetAxis(std::string_view name, float value) {
    Get(name).axis = std::isfinite(value) ? Math::Clamp(value, -1.0f, 1.0f) : 0.0f;
}

float VirtualControls::GetAxis(std::string_view name) const {
    const Entry* e = Find(name);
    if (e && e->axis != 0) return e->axis;
    // The name is checked first because InputSystem::GetAxis logs a warning for names it does not
    // know.
    if (KeysOn() && InputSystem::IsEngineAxis(name)) return input_.GetAxis(name);
    return 0;
}

void VirtualControls::SetButton(std::string_view name, bool held) {
    Entry& e = Get(name);
    // Repeating the current state must not renew the frame number, or a button set every frame
    // would read as newly down each time.
    if (e.held == held) return;
    e.held = held;
    (held ? e.downFrame : e.upFrame) = input_.FeedFrame();
}

bool VirtualControls::GetButton(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e) return false;
    return e->held || (KeysOn() && e->key != Key::None && input_.GetKey(e->key));
}

bool VirtualControls::GetButtonDown(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e) return false;
    // The control and the key are separate sources: a key press still reports a down while the
    // control already holds the button.
    return e->downFrame == input_.frame() || (KeysOn() && e->key != Key::None && input_.GetKeyDown(e->key));
}

bool VirtualControls::GetButtonUp(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e) return false;
    return e->upFrame == input_.frame() || (KeysOn() && e->key != Key::None && input_.GetKeyUp(e->key));
}

void VirtualControls::BindKey(std::string_view name, Key key) {
    Get(name).key = key;
}

Key VirtualControls::BoundKey(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->key : Key::None;
}

void VirtualControls::Reset() {
    for (Entry& e : entries_) {
        e.axis = 0;
        e.held = false;
        // -1 is also the value of a new entry, so clearing a held button reports no release.
        e.downFrame = e.upFrame = -1;
    }
}

}  // namespace ib
