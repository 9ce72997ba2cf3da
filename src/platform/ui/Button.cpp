#include "platform/ui/Button.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Button>()
        .Field<bool>("interactable", &Button::interactable)
        .Field<std::string>("shortcut", &Button::shortcut)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
    return true;
}();
}  // namespace

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

void Button::OnPointerDown(int pointer, Vec2) {
    if (pressed()) return;
    pointer_ = pointer;
    onPress.Invoke();
}

void Button::OnPointerUp(int pointer, Vec2, bool overSelf) {
    if (pointer != pointer_) return;
    pointer_ = kNone;
    onRelease.Invoke();
    if (overSelf && IsInteractable()) onClick.Invoke();
}

void Button::ReleasePointers() {
    if (!pressed()) return;
    pointer_ = kNone;
    if (alive()) onRelease.Invoke();  // not while being destroyed: the bound targets may be gone too
}

}  // namespace ib
