#pragma once
// Routes the frame's pointer events from the InputSystem to the widgets: a pointer going down goes to
// the topmost raycast target under it (an interactable widget, or a visible Image that is a raycast
// target), and to the widget that target belongs to (itself, or the nearest widget on its entity or
// above it: a button's icon taps the button); a target of no interactable widget (a panel) takes
// the pointer for nobody, so nothing behind it is reached. The widget keeps that pointer (its moves
// and its release) until it goes up. Each pointer is tracked on its own, so several fingers work
// several widgets at once. Topmost = drawn last: canvases by sort order, then children after their
// parents and siblings in order. A widget's shortcut key works it like a finger on its centre,
// pressed and released with the key, only while a tap on its centre would reach it. Also the
// registry of the enabled graphics the UI pass draws. The first graphic enabled adds the service
// (and the InputSystem) to its world.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class Graphic;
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

    /// The widget a pointer going down at `screenPoint` [pixels, y up] reaches, or null.
    Widget* HitTest(Vec2 screenPoint) const;
    /// Presses and releases the widget on `entity` at its centre, exactly as a finger there would:
    /// only when that widget is what a finger there reaches (HitTest). Otherwise false, doing nothing,
    /// with the reason in `why` when given: the entity has no widget that can take a pointer now, or
    /// names what covers it ("/UI/Play is covered by /UI/Consent/Panel").
    bool Tap(Entity& entity, std::string* why = nullptr);
    /// The widget holding pointer `pointer`, or null.
    Widget* CaptureOf(int pointer) const;

    /// Called by Widget on enable and disable.
    void Register(Widget& widget);
    void Unregister(Widget& widget);
    /// Enabled widgets on active entities.
    size_t widgetCount() const { return widgets_.size(); }
    const std::vector<Ref<Widget>>& widgets() const { return widgets_; }
    /// Called by Graphic on enable and disable.
    void Register(Graphic& graphic);
    void Unregister(Graphic& graphic);
    /// Changes whenever a graphic or widget joins or leaves (the UI pass then remakes its lists).
    uint64_t generation() const { return generation_; }

private:
    struct Capture {
        int pointer;
        Ref<Widget> widget;
    };
    template <class T>
    void Join(std::vector<Ref<T>>& list, T& item);
    template <class T>
    void Leave(std::vector<Ref<T>>& list, T& item);
    void Down(int pointer, Vec2 position);
    void Drag(int pointer, Vec2 position);
    void Up(int pointer, Vec2 position);
    void Shortcuts(const InputSystem& input);
    const Graphic* TopTarget(Vec2 screenPoint) const;
    bool DrawnAfter(const Entity& a, const Entity& b) const;

    World& world_;
    std::vector<Ref<Widget>> widgets_;
    std::vector<Ref<Graphic>> graphics_;
    uint64_t generation_ = 0;
    std::vector<Capture> captures_;
    mutable std::vector<const Entity*> chainA_, chainB_;  // scratch for draw-order comparisons
};

}  // namespace ib
