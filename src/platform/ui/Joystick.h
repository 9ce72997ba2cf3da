#pragma once
// The on-screen stick, floating: where a pointer goes down inside the stick's rect, the stick centres;
// dragging sets the virtual axes to the offset from that centre over `radius`, each in [-1, 1] (the
// offset's length is capped at 1); release (or disabling) sets them back to 0. One pointer at a time.
// Drawn as a base ring (where the finger went down while held, else the rect's centre) and a knob at
// the deflection; it and its subtree fade while a gamepad is in use.

#include <string>

#include "platform/ui/Widget.h"

namespace ib {

class Joystick : public Widget {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Drag distance for a full deflection [reference pixels, > 0].
    float radius = 100;
    /// How opaque its ring and knob are drawn [0, 1].
    float opacity = 1;

    /// Held by a pointer now.
    bool held() const { return pointer_ != kNone; }
    /// Where the stick centred [screen pixels]; meaningful while held.
    Vec2 center() const { return center_; }
    /// The deflection, each axis in [-1, 1], length <= 1.
    Vec2 value() const { return value_; }

    void OnPointerDown(int pointer, Vec2 position) override;
    void OnPointerDrag(int pointer, Vec2 position) override;
    void OnPointerUp(int pointer, Vec2 position, bool overSelf) override;

    void Draw(UiPainter& painter, const Rect& screen) const override;
    Layer layer() const override { return Layer::Content; }
    bool fadesWithGamepad() const override { return true; }

protected:
    void ReleasePointers() override;

private:
    static constexpr int kNone = -1000;
    void Feed(Vec2 v);
    int pointer_ = kNone;
    Vec2 center_{0, 0};
    Vec2 value_{0, 0};
};

}  // namespace ib
