/*
 * Turns the drawing calls of UI elements into textured rectangles and text in one overlay batch
 * per frame. Begin must come first, as it sets the batch, renderer and font texture the other
 * calls use, and End closes the frame. SetElement's scale and alpha apply to what is drawn after
 * it. Shape and view textures are kept between frames and made anew when the renderer differs.
 */
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

namespace ib {
namespace {
constexpr int kMaxViewPixels = 2048;  // per side of a view's render texture
}  // namespace

UiPainter::UiPainter() : atlas_(std::make_unique<GlyphAtlas>(1024)), layout_(std::make_unique<TextLayout>()) {
    views_.reserve(2);
}

// Defined here because unique_ptr needs the complete GlyphAtlas and TextLayout to destroy them,
// and the header only declares them.
UiPainter::~UiPainter() = default;

void UiPainter::Begin(World& world, OverlayBatch& batch, Renderer& renderer) {
    world_ = &world;
    batch_ = &batch;
    renderer_ = &renderer;
    viewsDrawn_ = 0;
    if (!fontTried_) {
        // Set before the attempt, so a font that fails to load is not tried again each frame;
        // Label then draws nothing.
        fontTried_ = true;
        atlas_->LoadDefault();
    }
    fontTexture_ = atlas_->Texture(renderer);
}

void UiPainter::End() {
    // Called again after Begin because labels may have added glyphs since; it needs to run before
    // the batch is drawn.
    atlas_->Texture(*renderer_);
    batch_ = nullptr;
}

void UiPainter::Quad(const Rect& r, Color c, int texture) {
    Quad(r, c, texture, {0, 0}, {1, 1});
}

void UiPainter::Quad(const Rect& r, Color c, int texture, Vec2 uvMin, Vec2 uvMax) {
    c.a *= alpha_;
    // Empty and inverted rects are dropped too, so a slider's fill at fraction 0 adds nothing to
    // the batch.
    if (c.a <= 0.002f || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
    batch_->DrawRect(r.min, r.max, c, texture, uvMin, uvMax);
}

int UiPainter::Shape(bool ring) {
    // Both textures are built on first use and kept for as long as the renderer stays the same,
    // since their ids belong to it.
    if (shapesOf_ != renderer_) {
        // Coverage of a disc and of a ring, anti-aliased over one texel.
        constexpr int kSide = 128;
        std::vector<uint8_t> disc(kSide * kSide), band(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - kSide / 2.0f,
                                           static_cast<float>(y) + 0.5f - kSide / 2.0f);
                // The disc's edge is at radius 64 - 1 = 63 texels: coverage is 1 up to a distance
                // of 62.5 and falls to 0 at 63.5. The ring is this disc less one of radius 51.2.
                const float outer = std::clamp(kSide / 2.0f - 1 - d + 0.5f, 0.0f, 1.0f);
                const float inner = std::clamp(kSide * 0.40f - d + 0.5f, 0.0f, 1.0f);
                disc[static_cast<size_t>(y * kSide + x)] = static_cast<uint8_t>(outer * 255);
                band[static_cast<size_t>(y * kSide + x)] = static_cast<uint8_t>((outer - inner) * 255);
            }
        disc_ = renderer_->CreateTexture(kSide, kSide, disc.data(), true);
        ring_ = renderer_->CreateTexture(kSide, kSide, band.data(), true);
        shapesOf_ = renderer_;
    }
    return ring ? ring_ : disc_;
}

int UiPainter::Sprite(const std::string& name) {
    return renderer_->SpriteTexture(name);
}

namespace {
float g_textScale = 1;
}  // namespace

void UiPainter::SetTextScale(float scale) {
    // Only NaN differs from itself; it becomes 1 here because clamp would let it through.
    g_textScale = scale == scale ? std::clamp(scale, 1.0f, 2.0f) : 1.0f;
}

float UiPainter::textScale() {
    return g_textScale;
}

void UiPainter::Label(std::string_view text, const Rect& r, int fontSize, Color color, Vec2 align) {
    if (text.empty() || !atlas_->loaded()) return;
    TextLayout::Style style;
    const float own = static_cast<float>(fontSize) * scale_;
    // Font size 14 at canvas scale 2 and text scale 1.5 starts at 42 pixels, and the fit below may
    // bring it down towards 28.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(own * g_textScale)));
    // Larger text steps back toward its own size until it fits its rect.
    if (g_textScale > 1)
        style.pixelSize = layout_->FitSize(*atlas_, text, r.size() + Vec2(1, 1), style.pixelSize,
                                           static_cast<int>(std::lround(own)), style);
    style.color = color;
    style.color.a *= alpha_;
    style.align = align;
    if (style.color.a > 0.002f) layout_->Draw(*atlas_, fontTexture_, text, r.min, r.max, style, *batch_);
}

int UiPainter::ViewTexture(int width, int height) {
    if (viewsOf_ != renderer_) {
        views_.clear();  // ids of another renderer: that one frees them
        viewsOf_ = renderer_;
    }
    if (viewsDrawn_ == views_.size()) views_.emplace_back();  // a view more than ever before
    // Slots go by call order, so views drawn in the same order each frame get their own textures
    // back. The reference holds only until views_ next grows.
    ViewTarget& t = views_[viewsDrawn_++];
    const int w = std::clamp(width, 1, kMaxViewPixels);
    const int h = std::clamp(height, 1, kMaxViewPixels);
    // A new slot has size 0 by 0 while w and h are at least 1, so its texture is made here as
    // well.
    if (t.width != w || t.height != h) {
        // Only when the view's size on screen changes.
        if (t.id) renderer_->DestroyTexture(t.id);
        t = {renderer_->CreateRenderTexture(w, h), w, h};
    }
    return t.id;
}

}  // namespace ib
