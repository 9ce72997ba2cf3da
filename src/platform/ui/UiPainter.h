#pragma once
// What a Graphic draws with in the UI pass: quads into the frame's overlay batch (faded by the
// element's alpha), the round shapes of the on-screen controls, sprites, text in the UI font, and
// render textures for views drawn into the UI (the map). Owned by the UiRenderer; valid inside
// Graphic::Draw only. Steady frames allocate nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace ib {

class GlyphAtlas;
class OverlayBatch;
class Renderer;
class TextLayout;
class World;

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Starts a frame drawn into `batch` with `renderer`'s textures (the font loads on the first).
    void Begin(World& world, OverlayBatch& batch, Renderer& renderer);
    /// Ends it: uploads the glyphs the frame added, before the batch is drawn.
    void End();
    /// The element drawn next: screen pixels per reference pixel, and its opacity [0, 1].
    void SetElement(float scale, float alpha) {
        scale_ = scale;
        alpha_ = alpha;
    }

    World& world() const { return *world_; }
    Renderer& renderer() const { return *renderer_; }
    /// Screen pixels per reference pixel of the element's canvas.
    float scale() const { return scale_; }
    /// The element's opacity [0, 1].
    float alpha() const { return alpha_; }

    /// A rect in `color` (its alpha times the element's), textured with `texture` (0: plain).
    void Quad(const Rect& r, Color color, int texture = 0);
    /// The same, showing the texture's part from `uvMin` to `uvMax` (0..1 across it).
    void Quad(const Rect& r, Color color, int texture, Vec2 uvMin, Vec2 uvMax);
    /// Coverage textures of a disc and of a ring filling a square, anti-aliased.
    int Disc() { return Shape(false); }
    int Ring() { return Shape(true); }
    /// The texture of sprite `name` in assets/sprites/.
    int Sprite(const std::string& name);
    /// `text` in the UI font at `fontSize` reference pixels, laid out inside `r` [screen pixels]:
    /// wrapped at its width, broken at "\n", placed by `align` (x 0 left .. 1 right, y 0 bottom ..
    /// 1 top).
    /// Text scaled by the text scale (see SetTextScale).
    void Label(std::string_view text, const Rect& r, int fontSize, Color color, Vec2 align);
    /// Every label's size times `scale`, process-wide (large-text mode) [1, 2; default 1]. Above 1,
    /// a label that would outgrow its rect is set smaller, down to its own size, so larger text
    /// never spills over its neighbours.
    static void SetTextScale(float scale);
    static float textScale();
    /// A render texture of `width` × `height` pixels for the next view drawn into the UI this
    /// frame: the n-th call of a frame reuses the n-th texture (remade only when its size changes).
    int ViewTexture(int width, int height);

    /// The glyph atlas of the UI font.
    GlyphAtlas& glyphs() { return *atlas_; }

private:
    struct ViewTarget {
        int id = 0, width = 0, height = 0;
    };
    int Shape(bool ring);

    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayout> layout_;
    bool fontTried_ = false;
    int fontTexture_ = 0;
    int disc_ = 0, ring_ = 0;
    const Renderer* shapesOf_ = nullptr;
    std::vector<ViewTarget> views_;
    size_t viewsDrawn_ = 0;  // this frame's, so far
    const Renderer* viewsOf_ = nullptr;
    World* world_ = nullptr;
    OverlayBatch* batch_ = nullptr;
    Renderer* renderer_ = nullptr;
    float scale_ = 1, alpha_ = 1;
};

}  // namespace ib
