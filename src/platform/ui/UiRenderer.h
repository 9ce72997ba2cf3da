#pragma once
// Draws the world's screen-space UI over the 3D view: an overlay pass that every Renderer owns once
// the UI library is linked (it registers itself), and that draws nothing while no canvas is active.
//
// Canvases draw by sort order (then hierarchy order), each subtree parents before children and
// siblings in order, laid out in reference pixels and scaled by the canvas; on one entity its
// graphics draw by layer. Each Graphic draws itself (see Image, Text, Slider, Joystick,
// VirtualButton, and the map package's Minimap) with the pass's UiPainter. The on-screen controls
// (graphics that fade with the gamepad, and their subtrees) fade out while a gamepad is in use and
// come back when a pointer goes down. The list of what to draw is made again only when the UI's
// graphics or the world's canvases change; steady frames allocate nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/OverlayPass.h"
#include "platform/ui/Rect.h"

namespace ib {

class Canvas;
class Entity;
class GlyphAtlas;
class Graphic;
class UiPainter;
class UiRect;

class UiRenderer : public OverlayPass {
public:
    UiRenderer();
    ~UiRenderer() override;

    /// The UI pass owned by `renderer`, or null when the UI library is not linked in.
    static UiRenderer* Of(Renderer& renderer);

    /// Adds this frame's UI quads.
    void DrawOverlay(World& world, OverlayBatch& batch, Renderer& renderer) override;

    /// Opacity of the on-screen controls [0, 1]: eases to 0 while a gamepad is in use and back to 1
    /// once a pointer goes down (over `fadeSeconds` of real time).
    float controlsAlpha() const { return controlsAlpha_; }
    /// Time for a full fade either way [real seconds, > 0].
    float fadeSeconds = 0.4f;

    /// Looks for canvases again on the next frame. Scene loads and new root entities are noticed on
    /// their own (and every couple of seconds anyway); call it after adding a Canvas deep in a tree
    /// that already existed to see it at once.
    void Invalidate() { scanKey_ = {}; }
    /// Canvases drawn in the last frame.
    size_t canvasCount() const { return drawn_.size(); }
    /// The glyph atlas of the UI font.
    GlyphAtlas& glyphs();

private:
    struct ScanKey {
        const World* world = nullptr;
        size_t roots = 0;
        int loads = -1;
        int64_t frame = -1000000;
        bool operator==(const ScanKey&) const = default;
    };
    // An entity on the way to the graphics: where its rect comes from and what it draws.
    struct Node {
        Ref<const Entity> entity;
        Ref<const UiRect> rect;       // none: it fills its parent
        Ref<const Canvas> canvas;     // set on a canvas's own entity (the root of a drawn tree)
        int parent = -1;              // index in nodes_; -1 for a canvas
        bool fades = false;           // an on-screen control, or under one
        size_t first = 0, count = 0;  // its graphics in graphics_
    };
    /// Looks for canvases again when the world's trees may have changed; true when it did.
    bool FindCanvases(World& world);
    void UpdateFade(World& world);
    void Rebuild();
    void Visit(const Entity& e, int parent, bool fades);

    std::unique_ptr<UiPainter> painter_;
    std::vector<Ref<Canvas>> canvases_;   // every canvas of the world, active or not
    std::vector<Canvas*> drawn_;          // this frame's active ones, in draw order
    std::vector<Canvas*> builtCanvases_;  // the ones nodes_ was made for
    std::vector<Node> nodes_;             // in draw order, parents before children
    std::vector<Ref<const Graphic>> graphics_;
    std::vector<Rect> rects_;    // per node this frame [reference pixels]
    std::vector<Rect> areas_;    // per node this frame: the rect its children lay out in
    std::vector<float> scales_;  // per node this frame
    ScanKey scanKey_;
    uint64_t builtFor_ = ~uint64_t{0};  // the UiSystem generation the lists were made for
    float controlsAlpha_ = 1;
    bool gamepadMode_ = false;
};

}  // namespace ib
