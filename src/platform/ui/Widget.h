#pragma once
// Base of the UI elements that take pointers (buttons, sliders, the on-screen stick and buttons).
// While enabled on an active entity a widget is in its world's UiSystem registry; the UiSystem gives
// a pointer that goes down to the widget under it when that widget (or a graphic on it or under it in
// the hierarchy, such as its icon) is the topmost raycast target there, and sends that widget the
// pointer's moves and its release, whatever happens elsewhere (so one finger can hold the stick while
// another fires). Disabling a widget lets go of every pointer it held. A widget draws as a Graphic;
// an Image on its entity asks it how to draw (a button's tint, a slider's fill).

#include <string>

#include "platform/input/Key.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace ib {

class Image;

class Widget : public Graphic {
public:
    /// Takes pointers only when true (a non-interactable widget lets them through to what lies below,
    /// unless an image of its own stops them there).
    bool interactable = true;
    /// A key that works the widget as a finger on its centre would: down with the key, up with it
    /// (a key name: "T", "Escape", "Space"; empty: none). Read when the widget is enabled.
    std::string shortcut;

    /// Joins the world's UiSystem registry (adding the service when missing).
    void OnEnable() override;
    /// Lets go of its pointers and leaves the registry.
    void OnDisable() override;

    /// Interactable, enabled and on an active entity: the state in which it can take a pointer.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    /// The key `shortcut` names (Key::None without one).
    Key shortcutKey() const { return shortcutKey_; }
    /// Its rect on the screen [pixels, y up] (empty outside a canvas).
    Rect ScreenRect() const;
    /// Screen pixels per reference pixel of its canvas (1 outside a canvas).
    float canvasScale() const;

    /// Pointer `pointer` went down on this widget at `position` [screen pixels].
    virtual void OnPointerDown(int pointer, Vec2 position) = 0;
    /// A pointer this widget took moved.
    virtual void OnPointerDrag(int pointer, Vec2 position) {}
    /// A pointer this widget took went up; `overSelf`: it went up over this widget (topmost there).
    virtual void OnPointerUp(int pointer, Vec2 position, bool overSelf) {}

    /// An interactable widget keeps taps from what lies behind it.
    bool BlocksPointers() const override { return IsInteractable(); }
    /// Draws `image`, an Image on its entity, in its own way (false: the image draws itself).
    virtual bool DrawsImage(const Image& image) const { return false; }
    /// The colour an Image on its entity is multiplied by.
    virtual Color ImageTint() const { return Color::White(); }

protected:
    /// The key that works it when `shortcut` names none.
    virtual Key DefaultShortcut() const { return Key::None; }
    /// Lets go of every pointer held, as if released away from the widget (on disable).
    virtual void ReleasePointers() {}

private:
    Key shortcutKey_ = Key::None;
};

}  // namespace ib
