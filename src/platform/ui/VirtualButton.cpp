/*
 * Passes a button's held state to the virtual controls under buttonName and paints it as a disc
 * with a ring. The same controls supply the default shortcut key. Relink caches the entity's
 * Image, whose colour Draw uses when it has no sprite.
 */
#include "platform/ui/VirtualButton.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPainter.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<VirtualButton>()
        .Field<bool>("interactable", &VirtualButton::interactable)
        .Field<std::string>("shortcut", &VirtualButton::shortcut)
        .Field("buttonName", &VirtualButton::buttonName)
        .Field<Event>("onPress", &VirtualButton::onPress)
        .Field<Event>("onRelease", &VirtualButton::onRelease);
    return true;
}();

constexpr Color kPad{0.08f, 0.08f, 0.1f, 0.4f};
constexpr Color kPadPressed{0.9f, 0.9f, 0.95f, 0.55f};

// Lifts a channel and caps it at 1: 0.5 becomes 0.75, while 0.8 would reach 1.14 and is cut to 1.
// The added 0.1 makes even black visibly change.
float Brighter(float c) {
    return std::min(1.0f, c * 1.3f + 0.1f);
}

}  // namespace

void VirtualButton::OnPressChanged(bool held) {
    InputSystem::Of(world()).virtualControls().SetButton(buttonName, held);
}

Key VirtualButton::DefaultShortcut() const {
    return InputSystem::Of(world()).virtualControls().BoundKey(buttonName);
}

void VirtualButton::Relink() {
    Image* image = GetComponent<Image>().Get();
    image_ = image && image->enabled() ? Ref<Image>(*image) : Ref<Image>();
}

// Claims only sprite-less images, since Draw uses their colour for the pad.
bool VirtualButton::DrawsImage(const Image& image) const {
    return image.sprite.empty();
}

void VirtualButton::Draw(UiPainter& painter, const Rect& r) const {
    const Image* image = image_.Get();
    const bool plain = image && image->sprite.empty();
    Color base = plain ? image->color : kPad;
    if (pressed())
        base = plain ? Color{Brighter(base.r), Brighter(base.g), Brighter(base.b), base.a} : kPadPressed;
    // The shorter side sets the diameter, so a 200 by 120 rect gets a centred pad of 120.
    const Rect pad = Rect::Square(r.center(), std::min(r.size().x, r.size().y));
    painter.Quad(pad, base, painter.Disc());
    painter.Quad(pad, Color{1, 1, 1, 0.5f}, painter.Ring());
}

}  // namespace ib
