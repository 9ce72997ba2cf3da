#pragma once
// Lays UTF-8 text out inside a rectangle with a GlyphAtlas and adds one overlay quad per visible
// glyph: "\n" breaks lines, words wrap at spaces when a line would leave the rectangle, and the
// block is aligned horizontally and vertically. Keeps its scratch between calls (no allocation once
// warm). Text may overflow the rectangle; it is not clipped.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace ib {

class GlyphAtlas;
class OverlayBatch;

class TextLayout {
public:
    struct Style {
        /// Glyph size [pixels].
        int pixelSize = 14;
        Color color = Color::White();
        /// Where the block sits: x 0 left, 0.5 centre, 1 right; y 0 bottom, 0.5 middle, 1 top.
        Vec2 align{0, 1};
        /// Wrap words at the rectangle's width.
        bool wrap = true;
    };

    /// Adds the quads of `text` laid out in [min, max] [pixels, y up] to `batch`, textured with
    /// `atlasTexture` (GlyphAtlas::Texture). Returns the number of lines.
    size_t Draw(GlyphAtlas& atlas, int atlasTexture, std::string_view text, Vec2 min, Vec2 max,
                const Style& style, OverlayBatch& batch);
    /// The size the text takes: widest line and total height [pixels].
    Vec2 Measure(GlyphAtlas& atlas, std::string_view text, float maxWidth, const Style& style);

    /// The largest glyph size from `wanted` down to `smallest` [pixels] at which `text`, wrapped at
    /// `room`'s width, fits inside `room` (`smallest` when none does): large text that steps back
    /// until it fits its place.
    int FitSize(GlyphAtlas& atlas, std::string_view text, Vec2 room, int wanted, int smallest, Style style);

    /// The next code point of UTF-8 `text` at byte `i`, advancing `i`; malformed bytes read U+FFFD.
    static char32_t NextCodePoint(std::string_view text, size_t& i);

private:
    struct Line {
        size_t begin = 0, end = 0;  // bytes
        float width = 0;            // [pixels]
    };
    void Break(GlyphAtlas& atlas, std::string_view text, float maxWidth, const Style& style);
    std::vector<Line> lines_;
};

}  // namespace ib
