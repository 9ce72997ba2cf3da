#pragma once
// A push button: onPress when a pointer goes down on it, onRelease when that pointer goes up (or the
// button is disabled while held), onClick when it goes up over the button. Only the first pointer
// on it counts; others are taken and ignored. Its tint tells the renderer how to colour it.

#include "platform/core/Event.h"
#include "platform/math/Math.h"
#include "platform/ui/Widget.h"

namespace ib {

class Button : public Widget {
public:
    Event onClick;
    Event onPress;
    Event onRelease;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Held down by a pointer now.
    bool pressed() const { return pointer_ != kNone; }
    /// The colour for its state: disabled (not interactable), pressed, else normal.
    Color tint() const;

    void OnPointerDown(int pointer, Vec2 position) override;
    void OnPointerUp(int pointer, Vec2 position, bool overSelf) override;

protected:
    void ReleasePointers() override;

private:
    static constexpr int kNone = -1000;
    int pointer_ = kNone;
};

}  // namespace ib
