#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"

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
    if (!std::isfinite(v)) v = lo;
    if (wholeNumbers) v = std::round(v);
    return Math::Clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    float c = Clamped(v);
    if (c == value) return;
    value = c;
    onValueChanged.Invoke();
}

float Slider::fillFraction() const { return Math::InverseLerp(minValue, maxValue, Clamped(value)); }

void Slider::OnCreate() { value = Clamped(value); }

void Slider::SetFromPointer(Vec2 position) {
    Rect r = ScreenRect();
    float t = r.size().x > 0 ? Math::Clamp01((position.x - r.min.x) / r.size().x) : 0;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(int pointer, Vec2 position) {
    if (pointer_ != kNone) return;
    pointer_ = pointer;
    SetFromPointer(position);
}

void Slider::OnPointerDrag(int pointer, Vec2 position) {
    if (pointer == pointer_ && interactable) SetFromPointer(position);
}

void Slider::OnPointerUp(int pointer, Vec2, bool) {
    if (pointer == pointer_) pointer_ = kNone;
}

}  // namespace ib
