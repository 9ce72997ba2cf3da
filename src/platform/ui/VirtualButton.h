#pragma once
// An on-screen button that holds a virtual-input button ("Gun", "Punch", ...) while a pointer presses
// it, wherever that pointer moves; released when the pointer goes up or the widget is disabled.
// `onPress` runs when a press begins (a tutorial watching for the control's first use).

#include <string>

#include "platform/core/Event.h"
#include "platform/ui/Widget.h"

namespace ib {

class VirtualButton : public Widget {
public:
    std::string buttonName = "Gun";
    Event onPress;

    bool pressed() const { return pointer_ != kNone; }

    void OnPointerDown(int pointer, Vec2 position) override;
    void OnPointerUp(int pointer, Vec2 position, bool overSelf) override;

protected:
    void ReleasePointers() override;

private:
    static constexpr int kNone = -1000;
    void Feed(bool held);
    int pointer_ = kNone;
};

}  // namespace ib
