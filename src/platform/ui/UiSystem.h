#pragma once
// Routes the frame's pointer events from the InputSystem to the widgets: a pointer going down goes to
// the topmost interactable widget under it, which keeps that pointer (its moves and its release)
// until it goes up. Each pointer is tracked on its own, so several fingers work several widgets at
// once. Topmost = drawn last: canvases by sort order, then children after their parents and siblings
// in order. A widget's shortcut key works it like a finger on its centre, pressed and released with
// the key (only while the widget can take a pointer). The first widget enabled adds the service (and
// the InputSystem) to its world.

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class InputSystem;
class Widget;
class World;

class UiSystem : public Service {
public:
    /// Pointer id used by Tap.
    static constexpr int kTapPointer = -1;
    /// Pointer id of a widget's shortcut key (one per key, so several keys hold several widgets).
    static constexpr int ShortcutPointer(Key key) { return -100 - static_cast<int>(key); }

    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// The world's UI system, added (after its InputSystem) when missing.
    static UiSystem& Of(World& world);

    /// Polls the InputSystem and routes this frame's pointer events, in order.
    void BeginFrame(World& world) override;
    /// Forgets every held pointer (the scene is going away).
    void BeforeClear(World& world) override;

    /// The topmost interactable widget whose rect contains `screenPoint` [pixels, y up], or null.
    Widget* HitTest(Vec2 screenPoint) const;
    /// Presses and releases the widget on `entity` at its centre, as a finger would (for scripts).
    /// False, doing nothing, when the entity has no widget that can take a pointer now.
    bool Tap(Entity& entity);
    /// The widget holding pointer `pointer`, or null.
    Widget* CaptureOf(int pointer) const;

    /// Called by Widget on enable and disable.
    void Register(Widget& widget);
    void Unregister(Widget& widget);
    /// Enabled widgets on active entities.
    size_t widgetCount() const { return widgets_.size(); }

private:
    struct Capture {
        int pointer;
        Ref<Widget> widget;
    };
    void Down(int pointer, Vec2 position);
    void Drag(int pointer, Vec2 position);
    void Up(int pointer, Vec2 position);
    void Shortcuts(const InputSystem& input);
    bool DrawnAfter(const Widget& a, const Widget& b) const;

    World& world_;
    std::vector<Ref<Widget>> widgets_;
    std::vector<Capture> captures_;
    mutable std::vector<const Entity*> chainA_, chainB_;  // scratch for draw-order comparisons
};

}  // namespace ib
