/*
 * Sets the active flag of its own entity; the initializer at the end registers the three calls
 * under the names by which scene bindings refer to them.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"

namespace ib {

void ActiveSwitch::Show() {
    entity().SetActive(true);
}
void ActiveSwitch::Hide() {
    entity().SetActive(false);
}
void ActiveSwitch::Toggle() {
    entity().SetActive(!entity().activeSelf());
}

namespace {
const bool reflected = [] {
    Reflect<ActiveSwitch>()
        .Call("Show", &ActiveSwitch::Show)
        .Call("Hide", &ActiveSwitch::Hide)
        .Call("Toggle", &ActiveSwitch::Toggle);
    return true;
}();
}  // namespace

}  // namespace ib
