#pragma once
// Glyphs of one font rasterised on first use into a single coverage atlas (FreeType inside): each
// glyph is cached by code point and pixel size, so steady frames rasterise and allocate nothing.
// The atlas is uploaded to a Renderer texture (alpha only) when it changed, only the rows that
// changed (the rows holding glyphs when it is made): a texture of the whole atlas, mostly empty, was
// a large share of the first frame. When it is full, it is wiped and refilled with what the next
// frames ask for.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace ib {

class Renderer;

class GlyphAtlas {
public:
    /// One glyph at one pixel size. Positions are in pixels, y up, relative to the pen on the baseline.
    struct Glyph {
        Vec2 offset{0, 0};  // bottom-left corner of the bitmap from the pen
        Vec2 size{0, 0};    // bitmap size [pixels]; 0 for blanks
        float advance = 0;  // pen move to the next glyph [pixels]
        Vec2 uvMin{0, 0}, uvMax{0, 0};
    };
    /// Vertical metrics at one pixel size [pixels].
    struct Metrics {
        float ascender = 0;    // baseline to the top of the tallest glyphs
        float descender = 0;   // baseline to the bottom (negative)
        float lineHeight = 0;  // baseline to baseline
    };

    /// An empty atlas of `side` × `side` texels [64, 4096].
    explicit GlyphAtlas(int side = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Opens a TrueType/OpenType font file; false (keeping any font already open) when it cannot be read.
    bool Load(const std::filesystem::path& file);
    /// Loads the UI font: assets/fonts/DejaVuSans.ttf, else the system's copy. Logs one warning when
    /// neither opens.
    bool LoadDefault();
    /// Whether a font is open (without one every glyph is blank with no advance).
    bool loaded() const;

    /// The glyph for `code` (a Unicode code point) at `pixelSize` [pixels, clamped to [4, 256]];
    /// rasterised on first use. The reference stays valid until the next call.
    const Glyph& Get(char32_t code, int pixelSize);
    /// Vertical metrics at `pixelSize`.
    Metrics MetricsAt(int pixelSize);

    /// The atlas texture in `renderer`, made on first use and uploaded when glyphs were added since.
    int Texture(Renderer& renderer);
    /// Rows [first, end) changed since the texture was last written (empty when first == end): the
    /// rows the next Texture call uploads (every row holding a glyph, when the texture is made then).
    struct Rows {
        int first = 0, end = 0;
    };
    Rows changedRows() const { return changed_; }
    /// Coverage texels, bottom row first (side × side).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int side() const { return side_; }
    /// Glyphs cached now.
    size_t glyphCount() const;
    /// How often the atlas was wiped because it was full.
    int resets() const { return resets_; }

private:
    struct Impl;
    void Reset();
    std::unique_ptr<Impl> impl_;
    int side_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;  // packing: rows of glyphs from the bottom
    Rows changed_;  // rows [first, end) to upload, with the empty row around each glyph
    int texture_ = 0;
    const Renderer* textureOwner_ = nullptr;
    int resets_ = 0;
};

}  // namespace ib
