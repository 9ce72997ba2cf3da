/*
 * Maps a pointer's horizontal position to a value in a range and draws that value as a partly
 * filled bar. Pointer input and callers both end in SetValue, which limits the value and raises
 * the event only on a real change. One pointer holds the slider at a time, and others are ignored
 * until it lets go.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPainter.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<Slider>()
        .Field<bool>("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("onValueChanged", &Slider::onValueChanged);
    return true;
}();
}  // namespace

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and infinities become the lower bound, so they never reach the value.
    if (!std::isfinite(v)) v = lo;
    // Rounding comes before the clamp, so the bounds win: with a range of 0 to 2.5, 2.6 rounds to
    // 3 and ends as 2.5.
    if (wholeNumbers) v = std::round(v);
    return Math::Clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    float c = Clamped(v);
    // Dragging within one whole-number step raises no repeated events. The value is stored before
    // the event, so handlers read the new one.
    if (c == value) return;
    value = c;
    onValueChanged.Invoke();
}

float Slider::fillFraction() const {
    return Math::InverseLerp(minValue, maxValue, Clamped(value));
}

void Slider::OnCreate() {
    // Assigned directly, so limiting the scene's value does not invoke onValueChanged.
    value = Clamped(value);
}

void Slider::SetFromPointer(Vec2 position) {
    Rect r = ScreenRect();
    // For a rect from x 100 to 300 and values 0 to 10, a pointer at 250 gives t = 0.75 and the
    // value 7.5. A rect with no width gives minValue.
    float t = r.size().x > 0 ? Math::Clamp01((position.x - r.min.x) / r.size().x) : 0;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(int pointer, Vec2 position) {
    if (pointer_ != kNone) return;
    pointer_ = pointer;
    SetFromPointer(position);
}

void Slider::OnPointerDrag(int pointer, Vec2 position) {
    // Checked on every drag, so a slider made non-interactable while held stops following the
    // pointer but keeps it until release.
    if (pointer == pointer_ && interactable) SetFromPointer(position);
}

void Slider::OnPointerUp(int pointer, Vec2, bool) {
    if (pointer == pointer_) pointer_ = kNone;
}

void Slider::Relink() {
    Image* image = GetComponent<Image>().Get();
    // A disabled image counts as none, so Draw falls back to white on grey.
    image_ = image && image->enabled() ? Ref<Image>(*image) : Ref<Image>();
}

void Slider::Draw(UiPainter& painter, const Rect& r) const {
    const Image* image = image_.Get();
    const Color fill = image ? image->color : Color::White();
    const Color track =
        image ? Color{fill.r * 0.3f, fill.g * 0.3f, fill.b * 0.3f, fill.a} : Color{0.2f, 0.2f, 0.2f, 0.8f};
    painter.Quad(r, track);
    painter.Quad({r.min, {r.min.x + r.size().x * fillFraction(), r.max.y}}, fill);
}

}  // namespace ib
