/*
 * Draws each active canvas's tree as an overlay, working from flat lists kept between frames.
 * DrawOverlay first updates the controls' opacity, then lets FindCanvases refresh the canvas list,
 * sorts the active canvases and calls Rebuild if the lists are stale. Rebuild walks the trees
 * through Visit, which fills nodes_ with parents ahead of children and graphics_ with one
 * contiguous run per node. The drawing loop depends on that order: it computes each node's rect,
 * area and scale from its parent's entries before painting the node's run.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace ib {
namespace {

// Runs during static initialization, so the factory is registered without any explicit call; the
// constant exists only to trigger it.
const bool registered = [] {
    Renderer::RegisterDefaultOverlay(
        []() -> std::unique_ptr<OverlayPass> { return std::make_unique<UiRenderer>(); });
    return true;
}();

constexpr int64_t kRescanFrames = 120;  // a safety net for canvases added deep inside old trees

}  // namespace

UiRenderer::UiRenderer() : painter_(std::make_unique<UiPainter>()) {
    canvases_.reserve(8);
    drawn_.reserve(8);
    builtCanvases_.reserve(8);
    nodes_.reserve(128);
    graphics_.reserve(128);
    rects_.reserve(128);
    areas_.reserve(128);
    scales_.reserve(128);
}

UiRenderer::~UiRenderer() = default;

UiRenderer* UiRenderer::Of(Renderer& renderer) {
    for (OverlayPass* pass : renderer.overlays())
        if (auto* ui = dynamic_cast<UiRenderer*>(pass)) return ui;
    return nullptr;
}

GlyphAtlas& UiRenderer::glyphs() {
    return painter_->glyphs();
}

bool UiRenderer::FindCanvases(World& world) {
    const SceneManager* scenes = world.GetService<SceneManager>();
    // The old frame number is copied into the new key so that the whole-struct comparison below
    // ignores it; age is tested separately against kRescanFrames. After Invalidate the stored
    // world is null, so the keys differ and a scan follows.
    ScanKey key{&world, world.rootCount(), scenes ? scenes->loadCount() : -1, scanKey_.frame};
    const int64_t frame = world.clock().frame;
    const bool lost =
        std::any_of(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; });
    if (key == scanKey_ && !lost && frame - scanKey_.frame < kRescanFrames) return false;
    key.frame = frame;
    scanKey_ = key;
    canvases_.clear();
    world.VisitAll([this](Entity& e) {
        if (Canvas* c = e.GetComponent<Canvas>().Get()) canvases_.emplace_back(c);
        return false;
    });
    return true;
}

// Pointer presses are handled before gamepad input, so when both occur in one frame the gamepad
// wins. Without an InputSystem the opacity stays as it was.
void UiRenderer::UpdateFade(World& world) {
    const InputSystem* input = world.GetService<InputSystem>();
    if (!input) return;
    for (const PointerEvent& e : input->pointerEvents())
        if (e.phase == PointerPhase::Down) gamepadMode_ = false;
    for (size_t b = 0; b < kGamepadButtonCount && !gamepadMode_; ++b)
        if (input->GetGamepadButtonDown(static_cast<GamepadButton>(b))) gamepadMode_ = true;
    for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY})
        if (std::abs(input->GetGamepadAxis(a)) > input->deadZone) gamepadMode_ = true;
    // A fadeSeconds of 0.4 with a 0.02 s frame gives a step of 0.05, so a full fade takes 20
    // frames. The lower bound prevents division by zero, and the min and max below stop the value
    // from overshooting its target.
    const float step = world.clock().unscaledDelta / std::max(fadeSeconds, 1e-3f);
    const float target = gamepadMode_ ? 0.0f : 1.0f;
    controlsAlpha_ = controlsAlpha_ < target ? std::min(target, controlsAlpha_ + step)
                                             : std::max(target, controlsAlpha_ - step);
}

void UiRenderer::Rebuild() {
    nodes_.clear();
    graphics_.clear();
    builtCanvases_ = drawn_;
    for (Canvas* c : drawn_) Visit(c->entity(), -1, false);
    rects_.resize(nodes_.size());
    areas_.resize(nodes_.size());
    scales_.resize(nodes_.size());
}

void UiRenderer::Visit(const Entity& e, int parent, bool fades) {
    // Taken before the push and handed to the children as their parent index. The node must be
    // pushed before the recursion, or that index would name another entry.
    const int index = static_cast<int>(nodes_.size());
    Node node;
    node.entity = Ref<const Entity>(e);
    node.rect = e.GetComponent<UiRect>();
    if (parent < 0) node.canvas = e.GetComponent<Canvas>();
    node.parent = parent;
    node.first = graphics_.size();
    // Only here, when the lists are made: which components draw, in layer order on the entity.
    for (size_t i = 0; i < e.componentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(e.componentAt(i));
        if (!g || !g->isActiveAndEnabled()) continue;
        // Lets the graphic refresh references it caches, as VirtualButton does with its Image,
        // before it is drawn from the new lists.
        g->Relink();
        fades = fades || g->fadesWithGamepad();
        // The search starts at this node's first graphic, so earlier nodes' runs never shift.
        // Equal layers keep component order, because upper_bound inserts after them.
        auto at = std::upper_bound(
            graphics_.begin() + static_cast<std::ptrdiff_t>(node.first), graphics_.end(), g->layer(),
            [](Graphic::Layer l, const Ref<const Graphic>& other) { return l < other->layer(); });
        graphics_.insert(at, Ref<const Graphic>(*g));
    }
    node.count = graphics_.size() - node.first;
    node.fades = fades;
    nodes_.push_back(node);
    for (size_t i = 0; i < e.childCount(); ++i) {
        const Entity& child = e.child(i);
        if (!child.activeInHierarchy() || child.GetComponent<Canvas>())
            continue;  // nested canvases draw on their own
        Visit(child, index, fades);
    }
    // If this node is still the last one, no descendant was kept, so removing it leaves no
    // dangling parent index. Canvas roots stay even when empty.
    if (node.count == 0 && nodes_.size() == static_cast<size_t>(index) + 1 && parent >= 0)
        nodes_.pop_back();  // draws nothing
}

void UiRenderer::DrawOverlay(World& world, OverlayBatch& batch, Renderer& renderer) {
    UpdateFade(world);
    const bool rescanned = FindCanvases(world);
    drawn_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c || !c->entity().activeInHierarchy()) continue;
        // Insertion by sort order keeps hierarchy order among equals, without a sort's scratch memory.
        auto at = std::upper_bound(drawn_.begin(), drawn_.end(), c, [](const Canvas* a, const Canvas* b) {
            return a->sortOrder < b->sortOrder;
        });
        drawn_.insert(at, c);
    }
    if (drawn_.empty()) return;
    const UiSystem* ui = world.GetService<UiSystem>();
    const uint64_t generation = ui ? ui->generation() : 0;
    // Toggling a canvas changes drawn_ without a rescan, and enabling a graphic changes only the
    // generation, so each condition catches changes the others miss.
    if (rescanned || generation != builtFor_ || drawn_ != builtCanvases_) {
        builtFor_ = generation;
        Rebuild();
    }
    painter_->Begin(world, batch, renderer);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        const Entity* e = n.entity.Get();
        if (!e) continue;
        if (n.parent < 0) {
            const Canvas* c = n.canvas.Get();
            rects_[i] = c ? c->rootRect() : Rect{};
            areas_[i] = rects_[i];
            scales_[i] = c ? c->scaleFactor() : 1.0f;
        } else {
            const size_t p = static_cast<size_t>(n.parent);
            // The parent's index is lower, so its values were already computed in this pass.
            scales_[i] = scales_[p];
            // Laid out as UiRect::ScreenRectOf lays it out, for the pointers.
            const Canvas* c = nodes_[p].parent < 0 ? nodes_[p].canvas.Get() : nullptr;
            const Rect parentOwn = c ? Rect{{0, 0}, c->size()} : rects_[p];
            const UiRect::Placement placed =
                UiRect::Place(*e, n.rect.Get(), parentOwn, areas_[p], scales_[i]);
            rects_[i] = placed.own;
            areas_[i] = placed.children;
        }
        // Checked only after layout, because children need the rect and scale of a parent that
        // draws nothing itself.
        if (n.count == 0) continue;
        const Rect screen = rects_[i].Scaled(scales_[i]);
        painter_->SetElement(scales_[i], n.fades ? controlsAlpha_ : 1.0f);
        for (size_t k = n.first; k < n.first + n.count; ++k)
            if (const Graphic* g = graphics_[k].Get()) g->Draw(*painter_, screen);
    }
    painter_->End();
}

}  // namespace ib
