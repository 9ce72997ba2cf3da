#pragma once
// An invisible widget that turns drags into a per-frame movement: laid under the other controls, it
// takes the pointers that go down on no other widget (the free part of the screen), one at a time,
// and sums how far that pointer moved until the reader takes the sum.

#include "platform/math/Math.h"
#include "platform/ui/Widget.h"

namespace ib {

class DragArea : public Widget {
public:
    /// The movement of the held pointer since the last call [screen pixels, y up]; resets the sum.
    Vec2 TakeDelta();
    /// Held by a pointer now.
    bool held() const { return pointer_ != kNone; }

    void OnPointerDown(int pointer, Vec2 position) override;
    void OnPointerDrag(int pointer, Vec2 position) override;
    void OnPointerUp(int pointer, Vec2 position, bool overSelf) override;

protected:
    void ReleasePointers() override;

private:
    static constexpr int kNone = -1;
    int pointer_ = kNone;
    Vec2 last_{0, 0};
    Vec2 delta_{0, 0};
};

}  // namespace ib
