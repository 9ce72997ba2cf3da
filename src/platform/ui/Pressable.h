#pragma once
// Base of the widgets a finger presses (the push button, the on-screen fire buttons): a press begins
// when a pointer goes down on it (onPress) and ends when that pointer goes up or the widget is
// disabled while held (onRelease); only the first pointer on it counts, others are taken and
// ignored. A shortcut key presses it as a finger on its centre would.

#include "platform/core/Event.h"
#include "platform/math/Math.h"
#include "platform/ui/Widget.h"

namespace ib {

class Pressable : public Widget {
public:
    Event onPress;
    Event onRelease;

    /// Held down by a pointer (or its key) now.
    bool pressed() const { return pointer_ != kNone; }

    void OnPointerDown(int pointer, Vec2 position) override;
    void OnPointerUp(int pointer, Vec2 position, bool overSelf) override;

protected:
    void ReleasePointers() override;
    /// The press began (`held`) or ended, before onPress or onRelease run.
    virtual void OnPressChanged(bool held) {}
    /// The press ended with the pointer over the widget while it is interactable, after onRelease.
    virtual void OnReleasedOver() {}

private:
    static constexpr int kNone = -1000;
    int pointer_ = kNone;
};

}  // namespace ib
