/*
 * Turns one pointer's drag into values for two named virtual axes and draws the stick from that
 * same state. A press fixes the centre and claims the pointer, drags from other pointers are
 * ignored, and a release or ReleasePointers frees it. All changes of deflection go through Feed,
 * so the drawn knob and the axes stay in step.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiPainter.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Joystick>()
        .Field<bool>("interactable", &Joystick::interactable)
        .Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis)
        .Field("radius", &Joystick::radius);
    return true;
}();
}  // namespace

void Joystick::Feed(Vec2 v) {
    value_ = v;
    VirtualControls& controls = InputSystem::Of(world()).virtualControls();
    controls.SetAxis(horizontalAxis, v.x);
    controls.SetAxis(verticalAxis, v.y);
}

void Joystick::OnPointerDown(int pointer, Vec2 position) {
    if (held()) return;
    pointer_ = pointer;
    center_ = position;
    Feed({0, 0});
}

void Joystick::OnPointerDrag(int pointer, Vec2 position) {
    if (pointer != pointer_) return;
    // A radius that is zero, negative or not finite counts as 100, which keeps the division below
    // defined. With radius 100 and a canvas scale of 2, a drag of 300 pixels to the right gives
    // 300 / 200 = 1.5, which the cap turns into 1.
    float r = (std::isfinite(radius) && radius > 0 ? radius : 100) * canvasScale();
    Vec2 v = (position - center_) / r;
    float len = glm::length(v);
    // Dividing by the length, rather than clamping each axis, keeps the drag's direction.
    if (len > 1) v /= len;
    Feed(v);
}

void Joystick::OnPointerUp(int pointer, Vec2, bool) {
    if (pointer != pointer_) return;
    pointer_ = kNone;
    Feed({0, 0});
}

void Joystick::ReleasePointers() {
    if (!held()) return;
    pointer_ = kNone;
    Feed({0, 0});
}

void Joystick::Draw(UiPainter& painter, const Rect& r) const {
    // Uses the same fallback as OnPointerDrag; at full deflection the knob's centre lies one reach
    // from the base's.
    const float reach = (std::isfinite(radius) && radius > 0 ? radius : 100) * painter.scale();
    const Vec2 base = held() ? center() : r.center();
    painter.Quad(Rect::Square(base, reach * 2), Color{0.08f, 0.08f, 0.1f, 0.25f * opacity}, painter.Disc());
    painter.Quad(Rect::Square(base, reach * 2), Color{1, 1, 1, 0.6f * opacity}, painter.Ring());
    painter.Quad(Rect::Square(base + value() * reach, reach * 0.9f),
                 Color{1, 1, 1, (held() ? 0.85f : 0.6f) * opacity}, painter.Disc());
}

}  // namespace ib
