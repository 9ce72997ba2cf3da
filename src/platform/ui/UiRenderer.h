#pragma once
// Draws the world's screen-space UI over the 3D view: an overlay pass that every Renderer owns once
// the UI library is linked (it registers itself), and that draws nothing while no canvas is active.
//
// Canvases draw by sort order (then hierarchy order), each subtree parents before children and
// siblings in order, laid out in reference pixels and scaled by the canvas. Per entity, in order:
//   - Image: its rect in its colour, or its sprite tinted by it; a Button on the entity multiplies
//     in the button's tint. With a Slider the image becomes the slider: a darker track over the
//     whole rect and a fill of the image's colour over fillFraction of it, from the left.
//   - Minimap: a framed square over the rect showing the scene from above (a parallel view drawn
//     into a render texture of the square's size each frame, see Minimap::ViewMatrix), and each
//     icon as a dot (or its sprite) at WorldToMap of its entity.
//   - Joystick: a base ring (where the finger went down while held, else the rect's centre) and a
//     knob at the current deflection; VirtualButton: a round pad filling the rect (an Image without
//     sprite is drawn as that pad), brighter while pressed.
//   - Text: DejaVu Sans from a glyph atlas, at fontSize × the canvas scale, aligned, wrapped at
//     the rect's width and broken at "\n".
// The on-screen controls (Joystick, VirtualButton and their subtrees) fade out while a gamepad is in
// use and come back when a pointer goes down. Steady frames allocate nothing.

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
class Minimap;
class TextLayout;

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
    GlyphAtlas& glyphs() { return *atlas_; }

private:
    struct ScanKey {
        const World* world = nullptr;
        size_t roots = 0;
        int loads = -1;
        int64_t frame = -1000000;
        bool operator==(const ScanKey&) const = default;
    };
    void FindCanvases(World& world);
    void UpdateFade(World& world);
    void DrawTree(const Entity& e, const Rect& rect, float scale, float alpha);
    void DrawEntity(const Entity& e, const Rect& screen, float scale, float& alpha);
    void Quad(const Rect& r, Color c, float alpha, int texture = 0);
    int ShapeTexture(bool ring);
    int DrawMapView(const Minimap& map, const Rect& ground);

    // A render texture the map views draw into, one per map drawn in a frame (in drawing order).
    struct MapTexture {
        int id = 0, width = 0, height = 0;
    };

    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayout> layout_;
    std::vector<Ref<Canvas>> canvases_;  // every canvas of the world, active or not
    std::vector<Canvas*> drawn_;         // this frame's active ones, in draw order
    ScanKey scanKey_;
    float controlsAlpha_ = 1;
    bool gamepadMode_ = false;
    bool fontTried_ = false;
    int fontTexture_ = 0;
    int disc_ = 0, ring_ = 0;            // coverage textures for round shapes
    const Renderer* texturesOf_ = nullptr;
    std::vector<MapTexture> mapTextures_;
    size_t mapsDrawn_ = 0;               // this frame's, so far
    const Renderer* mapTexturesOf_ = nullptr;
    OverlayBatch* batch_ = nullptr;      // valid inside DrawOverlay only
    Renderer* renderer_ = nullptr;
    World* world_ = nullptr;
};

}  // namespace ib
