/*
 * Forwards each static call to the virtual layer of whichever InputSystem Input::system() returns
 * at that moment, keeping no state of its own.
 */
#include "platform/input/VirtualInput.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualControls.h"

namespace ib {

// The reference points into that InputSystem, so fetch it again rather than keep it beyond the
// system's lifetime.
VirtualControls& VirtualInput::controls() {
    return Input::system().virtualControls();
}
void VirtualInput::SetAxis(std::string_view name, float value) {
    controls().SetAxis(name, value);
}
float VirtualInput::GetAxis(std::string_view name) {
    return controls().GetAxis(name);
}
void VirtualInput::SetButton(std::string_view name, bool held) {
    controls().SetButton(name, held);
}
bool VirtualInput::GetButton(std::string_view name) {
    return controls().GetButton(name);
}
bool VirtualInput::GetButtonDown(std::string_view name) {
    return controls().GetButtonDown(name);
}
bool VirtualInput::GetButtonUp(std::string_view name) {
    return controls().GetButtonUp(name);
}

}  // namespace ib
