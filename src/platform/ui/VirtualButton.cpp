#include "platform/ui/VirtualButton.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<VirtualButton>()
        .Field<bool>("interactable", &VirtualButton::interactable)
        .Field<std::string>("shortcut", &VirtualButton::shortcut)
        .Field("buttonName", &VirtualButton::buttonName)
        .Field("onPress", &VirtualButton::onPress);
    return true;
}();
}  // namespace

void VirtualButton::Feed(bool held) { InputSystem::Of(world()).virtualControls().SetButton(buttonName, held); }

void VirtualButton::OnPointerDown(int pointer, Vec2) {
    if (pressed()) return;
    pointer_ = pointer;
    Feed(true);
    onPress.Invoke();
}

void VirtualButton::OnPointerUp(int pointer, Vec2, bool) {
    if (pointer != pointer_) return;
    pointer_ = kNone;
    Feed(false);
}

void VirtualButton::ReleasePointers() {
    if (!pressed()) return;
    pointer_ = kNone;
    Feed(false);
}

}  // namespace ib
