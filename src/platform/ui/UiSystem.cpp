/*
 * Decides which widget receives each pointer and keeps the registry of enabled widgets and
 * graphics. BeginFrame polls input, sends each event to Down, Drag or Up, and then handles
 * shortcut keys as pointers with ids of their own. A press finds its widget through HitTest, which
 * takes the topmost graphic from TopTarget and climbs to the owning widget; captures_ then ties
 * the pointer to that widget until release. Handlers may enable or disable widgets during a call,
 * so captures are added or erased before the handler runs.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/Widget.h"

namespace ib {
namespace {

// Fills `chain` with the path from the root down to `e`, the root first, so two chains can be
// compared index by index from the top.
void ChainOf(const Entity& e, std::vector<const Entity*>& chain) {
    chain.clear();
    for (const Entity* p = &e; p; p = p->parent()) chain.push_back(p);
    std::reverse(chain.begin(), chain.end());
}

// Position of `e` among its parent's children (or among the world's roots).
size_t SiblingIndex(const Entity& e) {
    if (const Entity* p = e.parent()) {
        for (size_t i = 0; i < p->childCount(); ++i)
            if (&p->child(i) == &e) return i;
        return 0;
    }
    std::vector<Entity*> roots = e.world()->roots();  // only when two widgets sit in different trees
    auto it = std::find(roots.begin(), roots.end(), &e);
    return static_cast<size_t>(it - roots.begin());
}

}  // namespace

// An item already listed is not added twice, but the generation still advances, so the UI pass
// rebuilds its lists either way.
template <class T>
void UiSystem::Join(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
    ++generation_;
}

// Also sweeps out references whose object is gone, so the list does not gather dead entries.
template <class T>
void UiSystem::Leave(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(item);
    std::erase_if(list, [&](const Ref<T>& r) { return r == ref || !r; });
    ++generation_;
}

UiSystem::UiSystem(World& world) : world_(world) {
    widgets_.reserve(32);
    graphics_.reserve(128);
    captures_.reserve(8);
    chainA_.reserve(16);
    chainB_.reserve(16);
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* s = world.GetService<UiSystem>()) return *s;
    InputSystem::Of(world);  // before the UI, so pointer events are there when the UI reads them
    return world.AddService(std::make_unique<UiSystem>(world));
}

void UiSystem::Register(Widget& widget) {
    Join(widgets_, widget);
}

// Captures go too, so a later move or release of a held pointer finds no holder and is ignored.
void UiSystem::Unregister(Widget& widget) {
    const Ref<Widget> ref(widget);
    std::erase_if(captures_, [&](const Capture& c) { return c.widget == ref || !c.widget; });
    Leave(widgets_, widget);
}

void UiSystem::Register(Graphic& graphic) {
    Join(graphics_, graphic);
}

void UiSystem::Unregister(Graphic& graphic) {
    Leave(graphics_, graphic);
}

// Held widgets get no OnPointerUp here; their captures are simply dropped.
void UiSystem::BeforeClear(World&) {
    captures_.clear();
}

void UiSystem::BeginFrame(World& world) {
    InputSystem& input = InputSystem::Of(world);
    input.Poll();
    for (const PointerEvent& e : input.pointerEvents()) {
        switch (e.phase) {
            case PointerPhase::Down:
                Down(e.pointer, e.position);
                break;
            case PointerPhase::Move:
                Drag(e.pointer, e.position);
                break;
            case PointerPhase::Up:
                Up(e.pointer, e.position);
                break;
        }
    }
    // Comes after the pointer events, so a key press is tested against the widgets as this frame's
    // pointer handlers left them.
    Shortcuts(input);
}

void UiSystem::Shortcuts(const InputSystem& input) {
    // Index loop: a widget's handler may enable or disable widgets (a button that hides its panel).
    for (size_t i = 0; i < widgets_.size(); ++i) {
        Widget* w = widgets_[i].Get();
        if (!w) continue;
        const Key key = w->shortcutKey();
        if (key == Key::None) continue;
        // Each key has its own negative id: a key with value 5 becomes pointer -105, clear of
        // Tap's -1. If two widgets share a key, the first one reached takes the capture and
        // CaptureOf then turns the second away.
        const int pointer = ShortcutPointer(key);
        if (input.GetKeyDown(key) && w->IsInteractable() && !CaptureOf(pointer) &&
            HitTest(w->ScreenRect().center()) == w) {
            const Vec2 at = w->ScreenRect().center();
            captures_.push_back({pointer, Ref<Widget>(w)});
            world_.Guard(*w, "OnPointerDown", [&] { w->OnPointerDown(pointer, at); });
        } else if (input.GetKeyUp(key) && CaptureOf(pointer) == w) {
            // A key release always counts as over the widget, with no hit test. The centre is read
            // again because the widget may have moved since the press.
            const Vec2 at = w->ScreenRect().center();
            std::erase_if(captures_, [&](const Capture& c) { return c.pointer == pointer; });
            if (w->isActiveAndEnabled())
                world_.Guard(*w, "OnPointerUp", [&] { w->OnPointerUp(pointer, at, true); });
        }
    }
}

Widget* UiSystem::CaptureOf(int pointer) const {
    for (const Capture& c : captures_)
        if (c.pointer == pointer) return c.widget.Get();
    return nullptr;
}

void UiSystem::Down(int pointer, Vec2 position) {
    if (CaptureOf(pointer)) Up(pointer, position);  // never two widgets on one pointer
    Widget* w = HitTest(position);
    if (!w) return;
    // Recorded before the handler runs: if the handler disables the widget, Unregister can find
    // this capture and remove it.
    captures_.push_back({pointer, Ref<Widget>(w)});
    world_.Guard(*w, "OnPointerDown", [&] { w->OnPointerDown(pointer, position); });
}

// No hit test here: moves go to the capturing widget even when the pointer has left its rect.
void UiSystem::Drag(int pointer, Vec2 position) {
    Widget* w = CaptureOf(pointer);
    if (w && w->isActiveAndEnabled())
        world_.Guard(*w, "OnPointerDrag", [&] { w->OnPointerDrag(pointer, position); });
}

void UiSystem::Up(int pointer, Vec2 position) {
    auto it = std::find_if(captures_.begin(), captures_.end(),
                           [&](const Capture& c) { return c.pointer == pointer; });
    if (it == captures_.end()) return;
    // Read before the erase, which invalidates the iterator. With the capture gone first, the
    // handler already sees the pointer as free.
    Widget* w = it->widget.Get();
    captures_.erase(it);
    if (!w || !w->isActiveAndEnabled()) return;
    const bool over = HitTest(position) == w;
    world_.Guard(*w, "OnPointerUp", [&] { w->OnPointerUp(pointer, position, over); });
}

// Scans all registered graphics and keeps the one drawn last. The cheaper filters run first, so
// the draw-order comparison is made only between graphics that contain the point.
const Graphic* UiSystem::TopTarget(Vec2 screenPoint) const {
    const Graphic* top = nullptr;
    for (const Ref<Graphic>& ref : graphics_) {
        const Graphic* g = ref.Get();
        if (!g || !g->isActiveAndEnabled() || !g->BlocksPointers() ||
            !UiRect::ScreenRectOf(g->entity()).Contains(screenPoint))
            continue;
        if (!top || DrawnAfter(g->entity(), top->entity())) top = g;
    }
    return top;
}

// Null can mean that no target lies there or that the target has no usable widget; Tap calls
// TopTarget again to tell the two apart.
Widget* UiSystem::HitTest(Vec2 screenPoint) const {
    const Graphic* top = TopTarget(screenPoint);
    if (!top) return nullptr;
    // The widget it belongs to: the first enabled one on its entity, else the nearest above it; none
    // when that one cannot take a pointer now (a locked level's button still stops the tap).
    for (const Entity* e = &top->entity(); e; e = e->parent())
        for (size_t i = 0; i < e->componentCount(); ++i)
            if (auto* w = dynamic_cast<Widget*>(e->componentAt(i)); w && w->isActiveAndEnabled())
                return w->IsInteractable() ? w : nullptr;
    return nullptr;
}

// Sort order decides first, with 0 for an entity outside any canvas. Otherwise the first
// difference between the root chains decides: for /UI/Panel/Icon and /UI/Play, Panel at index 0
// and Play at index 1 make Play the later one, however deep Icon sits. Comparing an entity with
// itself gives false, so TopTarget keeps the graphic it met first.
bool UiSystem::DrawnAfter(const Entity& a, const Entity& b) const {
    const Canvas* ca = Canvas::Of(a);
    const Canvas* cb = Canvas::Of(b);
    int sa = ca ? ca->sortOrder : 0, sb = cb ? cb->sortOrder : 0;
    if (sa != sb) return sa > sb;
    ChainOf(a, chainA_);
    ChainOf(b, chainB_);
    size_t n = std::min(chainA_.size(), chainB_.size());
    for (size_t i = 0; i < n; ++i)
        if (chainA_[i] != chainB_[i]) return SiblingIndex(*chainA_[i]) > SiblingIndex(*chainB_[i]);
    return chainA_.size() > chainB_.size();  // a descendant draws after its ancestor
}

// Searches the registry, so a disabled widget is reported as missing. No capture is recorded: both
// handlers are called directly, one after the other.
bool UiSystem::Tap(Entity& entity, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = entity.Path() + " " + reason;
        return false;
    };
    Widget* w = nullptr;
    for (const Ref<Widget>& ref : widgets_)
        if (Widget* c = ref.Get(); c && &c->entity() == &entity) {
            w = c;
            break;
        }
    if (!w) return refuse("has no active, enabled widget");
    if (!w->IsInteractable()) return refuse("is not interactable");
    const Vec2 at = w->ScreenRect().center();
    if (HitTest(at) != w) {
        const Graphic* top = TopTarget(at);
        if (!top) return refuse("is no raycast target at its centre");
        return refuse("is covered by " + top->entity().Path());
    }
    world_.Guard(*w, "OnPointerDown", [&] { w->OnPointerDown(kTapPointer, at); });
    // The press handler may have disabled the widget, in which case it gets no release. The hit
    // test is repeated because that handler may also have covered the widget.
    if (w->isActiveAndEnabled())
        world_.Guard(*w, "OnPointerUp", [&] { w->OnPointerUp(kTapPointer, at, HitTest(at) == w); });
    return true;
}

}  // namespace ib
