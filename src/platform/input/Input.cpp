/*
 * Forwards each static reading to the InputSystem of the current world. system() looks that world
 * up on every call and no reference is kept here, so readings follow whichever world is current at
 * the time of the call.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace ib {

InputSystem& Input::system() {
    return InputSystem::Of(World::Current());
}
bool Input::GetKey(Key key) {
    return system().GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    return system().GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return system().GetKeyUp(key);
}
float Input::GetAxis(std::string_view name) {
    return system().GetAxis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return system().GetAxisRaw(name);
}
bool Input::GetGamepadButton(GamepadButton button) {
    return system().GetGamepadButton(button);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    return system().GetGamepadButtonDown(button);
}
bool Input::anyKey() {
    return system().anyKey();
}

}  // namespace ib
