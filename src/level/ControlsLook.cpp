/*
 * Records the controls' authored sizes, opacities and joystick radius once at start, then writes
 * them back scaled by the options. OnFrame compares the options' revision with the last applied
 * one, so the lists are walked again only after a change.
 */
#include "level/ControlsLook.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRect.h"
#include "state/GameOptions.h"

namespace ib {

void ControlsLook::Collect(const Entity& e) {
    for (Entity* child : e.children()) {
        // A control sits at a point of the screen; the full-screen groups that hold them keep theirs.
        if (UiRect* r = child->GetComponent<UiRect>().Get(); r && r->anchorMin == r->anchorMax)
            rects_.push_back({Ref<UiRect>(r), r->sizeDelta});
        if (Image* image = child->GetComponent<Image>().Get())
            images_.push_back({Ref<Image>(image), image->color.a});
        if (Joystick* j = child->GetComponent<Joystick>().Get()) {
            joystick_ = Ref<Joystick>(j);
            radius_ = j->radius;
        }
        Collect(*child);
    }
}

void ControlsLook::OnStart() {
    // Collect must come before the first Apply, which overwrites the values it reads.
    Collect(entity());
    Apply();
}

void ControlsLook::OnFrame() {
    if (GameOptions::Instance().revision() != applied_) Apply();
}

void ControlsLook::Apply() {
    const GameOptions& o = GameOptions::Instance();
    applied_ = o.revision();
    const float size = static_cast<float>(o.controlsSize) / 100.0f;
    const float opacity = static_cast<float>(o.controlsOpacity) / 100.0f;
    // Scaled from the authored size, not the current one, so changes never add up: a width of 200
    // becomes 300 at 150 percent, then 100 at 50 percent.
    for (const Authored& a : rects_)
        if (UiRect* r = a.rect.Get()) r->sizeDelta = a.size * size;
    for (const Shade& s : images_)
        if (Image* image = s.image.Get()) image->color.a = s.alpha * opacity;
    if (Joystick* j = joystick_.Get()) {
        j->radius = radius_ * size;
        j->opacity = opacity;
    }
}

namespace {
const bool reflected = [] {
    Reflect<ControlsLook>();
    return true;
}();
}  // namespace

}  // namespace ib
