/*
 * Turns UTF-8 text into lines and the lines into glyph quads. Break does the wrapping and leaves
 * its result in lines_, which Measure and Draw read straight afterwards; each call overwrites the
 * lines of the one before. FitSize repeats Measure at shrinking sizes. Widths come from the
 * atlas's advances at the style's pixel size, so measuring and drawing agree only with the same
 * style and width.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/OverlayBatch.h"

namespace ib {

// Needs i < s.size(). It consumes at least one byte, so loops over text always end.
char32_t TextLayout::NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F: 3
    // shifted by 6, joined with 0x29, gives 0xE9.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed; the next call starts with it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp <= 0x10FFFF ? cp : 0xFFFD;
}

void TextLayout::Break(GlyphAtlas& atlas, std::string_view text, float maxWidth, const Style& style) {
    lines_.clear();
    Line line;
    size_t spaceAt = 0;  // byte of the last space on this line (0: none yet, it cannot start a line break)
    bool haveSpace = false;
    float widthAtSpace = 0;  // line width before that space
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        const char32_t c = NextCodePoint(text, i);
        if (c == '\n') {
            line.end = at;
            lines_.push_back(line);
            line = {i, i, 0};
            haveSpace = false;
            continue;
        }
        const float advance = atlas.Get(c, style.pixelSize).advance;
        // Spaces never trigger a wrap, and the test on line.begin gives every line at least one
        // character, even when maxWidth is narrower than a glyph.
        if (style.wrap && c != ' ' && line.width + advance > maxWidth && at > line.begin) {
            if (haveSpace) {  // break at the last space; the word moves down
                lines_.push_back({line.begin, spaceAt, widthAtSpace});
                line.begin = spaceAt + 1;
                // With advances of 10 and maxWidth 50, "ab cdef" breaks at e: "ab" is stored with
                // width 20, and "cd" keeps 50 - (20 + 10) = 20.
                line.width -= widthAtSpace + atlas.Get(' ', style.pixelSize).advance;
            } else {  // one long word: break inside it
                lines_.push_back({line.begin, at, line.width});
                line = {at, at, 0};
            }
            haveSpace = false;
        }
        if (c == ' ') {
            haveSpace = true;
            spaceAt = at;
            widthAtSpace = line.width;
        }
        line.width += advance;
    }
    // The last line is always stored, even for empty text, so lines_.size() - 1 cannot wrap below
    // zero.
    line.end = text.size();
    lines_.push_back(line);
}

Vec2 TextLayout::Measure(GlyphAtlas& atlas, std::string_view text, float maxWidth, const Style& style) {
    Break(atlas, text, maxWidth, style);
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    const GlyphAtlas::Metrics m = atlas.MetricsAt(style.pixelSize);
    // Three lines with line height 20, ascender 15 and descender -4 take 40 + 15 + 4 = 59.
    return {widest, m.lineHeight * static_cast<float>(lines_.size() - 1) + m.ascender - m.descender};
}

int TextLayout::FitSize(GlyphAtlas& atlas, std::string_view text, Vec2 room, int wanted, int smallest,
                        Style style) {
    style.pixelSize = std::max(wanted, 1);
    smallest = std::max(smallest, 1);
    while (style.pixelSize > smallest) {
        const Vec2 need = Measure(atlas, text, room.x, style);
        if (need.x <= room.x && need.y <= room.y) break;
        // Integer steps of about a tenth: 40, 36, 32, 28, 25. Each step is smaller, so the loop
        // ends, and the smallest size is returned without being measured.
        style.pixelSize = std::max(smallest, style.pixelSize * 9 / 10);
    }
    return style.pixelSize;
}

size_t TextLayout::Draw(GlyphAtlas& atlas, int atlasTexture, std::string_view text, Vec2 min, Vec2 max,
                        const Style& style, OverlayBatch& batch) {
    if (text.empty()) return 0;
    const float width = max.x - min.x;
    Break(atlas, text, width, style);
    const GlyphAtlas::Metrics m = atlas.MetricsAt(style.pixelSize);
    const float blockHeight = m.lineHeight * static_cast<float>(lines_.size() - 1) + m.ascender - m.descender;
    const float ay = Math::Clamp01(style.align.y), ax = Math::Clamp01(style.align.x);
    // The block's top edge: at the top (y 1), centred (0.5) or resting on the bottom (0).
    const float top = min.y + blockHeight + (max.y - min.y - blockHeight) * ay;
    // Whole-pixel baselines and line starts keep the glyph quads steady on the pixel grid.
    float baseline = std::round(top - m.ascender);
    for (const Line& line : lines_) {
        float pen = std::round(min.x + (width - line.width) * ax);
        size_t i = line.begin;
        while (i < line.end) {
            const char32_t c = NextCodePoint(text, i);
            const GlyphAtlas::Glyph& g = atlas.Get(c, style.pixelSize);
            // A glyph without a picture, such as a space, adds no quad but still moves the pen.
            if (g.size.x > 0) {
                const Vec2 lo{pen + g.offset.x, baseline + g.offset.y};
                batch.DrawRect(lo, lo + g.size, style.color, atlasTexture, g.uvMin, g.uvMax);
            }
            pen += g.advance;
        }
        baseline -= std::round(m.lineHeight);
    }
    return lines_.size();
}

}  // namespace ib
