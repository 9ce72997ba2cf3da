#include "platform/ui/Pressable.h"

namespace ib {

void Pressable::OnPointerDown(int pointer, Vec2) {
    if (pressed()) return;
    pointer_ = pointer;
    OnPressChanged(true);
    onPress.Invoke();
}

void Pressable::OnPointerUp(int pointer, Vec2, bool overSelf) {
    if (pointer != pointer_) return;
    pointer_ = kNone;
    OnPressChanged(false);
    onRelease.Invoke();
    if (overSelf && IsInteractable()) OnReleasedOver();
}

void Pressable::ReleasePointers() {
    if (!pressed()) return;
    pointer_ = kNone;
    OnPressChanged(false);
    if (alive()) onRelease.Invoke();  // not while being destroyed: the bound targets may be gone too
}

}  // namespace ib
