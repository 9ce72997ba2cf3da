#pragma once
// A horizontal slider: a value between minValue and maxValue that a pointer sets by where it is
// across the slider's rect (left = min, right = max) while it holds it. Drawn as a darker track over
// the whole rect and a fill over fillFraction of it from the left, in the colour of the Image on its
// entity (without one: grey and white).

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace ib {

class Slider : public Widget {
public:
    float minValue = 0;
    float maxValue = 1;
    /// The value; set it with SetValue, which keeps it in range (a scene's value is clamped on create).
    float value = 0;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;
    /// Invoked when SetValue changes the value.
    Event onValueChanged;

    /// Sets the value, clamped to [min, max] (either order) and rounded when wholeNumbers.
    void SetValue(float v);
    /// Where the value lies between min and max [0, 1]: the filled fraction.
    float fillFraction() const;

    /// Clamps the value the scene set.
    void OnCreate() override;
    void OnPointerDown(int pointer, Vec2 position) override;
    void OnPointerDrag(int pointer, Vec2 position) override;
    void OnPointerUp(int pointer, Vec2 position, bool overSelf) override;

    void Draw(UiPainter& painter, const Rect& screen) const override;
    bool DrawsImage(const Image&) const override { return true; }
    void Relink() override;

protected:
    void ReleasePointers() override { pointer_ = kNone; }

private:
    static constexpr int kNone = -1000;
    float Clamped(float v) const;
    void SetFromPointer(Vec2 position);
    int pointer_ = kNone;
    Ref<Image> image_;  // the Image on its entity, for the colours
};

}  // namespace ib
