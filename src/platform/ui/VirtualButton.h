#pragma once
// An on-screen button that holds a virtual-input button ("Gun", "Punch", ...) while a pointer presses
// it, wherever that pointer moves; released when the pointer goes up or the widget is disabled.
// `onPress` runs when a press begins (a tutorial watching for the control's first use), `onRelease`
// when it ends. Without a shortcut of its own, the desktop key bound to its virtual button (Space for
// "Gun", F for "Punch") presses it as a finger would, so every listener hears the key too.
// Drawn as a round pad filling its rect, brighter while pressed (an Image without sprite on its
// entity gives the pad its colour); it and its subtree fade while a gamepad is in use.

#include <string>

#include "platform/ui/Pressable.h"

namespace ib {

class VirtualButton : public Pressable {
public:
    std::string buttonName = "Gun";

    void Draw(UiPainter& painter, const Rect& screen) const override;
    Layer layer() const override { return Layer::Back; }
    bool fadesWithGamepad() const override { return true; }
    bool DrawsImage(const Image& image) const override;
    void Relink() override;

protected:
    void OnPressChanged(bool held) override;
    Key DefaultShortcut() const override;

private:
    Ref<Image> image_;  // the Image on its entity, for the pad's colour
};

}  // namespace ib
