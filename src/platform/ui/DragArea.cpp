/*
 * Follows one pointer from down to up and sums its steps for TakeDelta; other pointers are ignored
 * meanwhile.
 */
#include "platform/ui/DragArea.h"

#include <cmath>

#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<DragArea>().Field<bool>("interactable", &DragArea::interactable);
    return true;
}();
}  // namespace

Vec2 DragArea::TakeDelta() {
    const Vec2 d = delta_;
    delta_ = {0, 0};
    return d;
}

void DragArea::OnPointerDown(int pointer, Vec2 position) {
    if (held()) return;
    pointer_ = pointer;
    last_ = position;
}

void DragArea::OnPointerDrag(int pointer, Vec2 position) {
    if (pointer != pointer_) return;
    const Vec2 step = position - last_;
    last_ = position;
    // A non-finite position is still stored in last_, so the step after it is dropped too.
    if (std::isfinite(step.x) && std::isfinite(step.y)) delta_ += step;
}

void DragArea::OnPointerUp(int pointer, Vec2 position, bool) {
    if (pointer != pointer_) return;
    // Adds the final step; once pointer_ is cleared, OnPointerDrag would reject it.
    OnPointerDrag(pointer, position);
    pointer_ = kNone;
}

void DragArea::ReleasePointers() {
    pointer_ = kNone;
    delta_ = {0, 0};
}

}  // namespace ib
