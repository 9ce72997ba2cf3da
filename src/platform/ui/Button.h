#pragma once
// A push button: onPress when a pointer goes down on it, onRelease when that pointer goes up (or the
// button is disabled while held), onClick when it goes up over the button. Its tint colours the
// Image on its entity.

#include "platform/core/Event.h"
#include "platform/math/Math.h"
#include "platform/ui/Pressable.h"

namespace ib {

class Button : public Pressable {
public:
    Event onClick;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// The colour for its state: disabled (not interactable), pressed, else normal.
    Color tint() const;
    Color ImageTint() const override { return tint(); }

protected:
    void OnReleasedOver() override { onClick.Invoke(); }
};

}  // namespace ib
