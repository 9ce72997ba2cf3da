/*
 * Registers the button's fields under their scene names during static initialization, and picks
 * the tint from its current state.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Button>()
        .Field<bool>("interactable", &Button::interactable)
        .Field<std::string>("shortcut", &Button::shortcut)
        .Field("onClick", &Button::onClick)
        .Field<Event>("onPress", &Button::onPress)
        .Field<Event>("onRelease", &Button::onRelease)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor);
    return true;
}();
}  // namespace

Color Button::tint() const {
    // Tested before pressed(), so a disabled button shows disabledColor even if it still counts as
    // pressed.
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

}  // namespace ib
