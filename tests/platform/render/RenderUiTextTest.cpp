// Text layout with the UI font's glyph atlas: alignment, line breaks, wrapping, UTF-8. No GL needed:
// the layout's quads are checked where they land.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/TextLayout.h"

using namespace ib;

namespace {

// Starts inside out, with min huge and max hugely negative, so the first quad folded in replaces
// both corners. An empty batch leaves it inverted, which is why the tests assert a line or quad
// count first or lay out text that is sure to draw.
struct Box {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
Box Bounds(const OverlayBatch& batch) {
    Box b;
    for (const auto& q : batch.quads()) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

class RenderUiText : public testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoot(IB_BUILD_ASSETS_DIR);
        // Without a font there are no glyphs to measure, so the whole test is skipped rather than
        // failed; a skip in SetUp keeps the test body from running.
        if (!atlas_.LoadDefault()) GTEST_SKIP() << "no UI font";
    }
    // Lays the text in a rect from the origin to max and returns the line count that Draw reports.
    // The batch is cleared first, so the quads a test reads afterwards belong to its latest call
    // alone.
    size_t Lay(std::string_view text, Vec2 align, Vec2 max = {200, 100}, int size = 20) {
        batch_.Clear();
        TextLayout::Style style;
        style.pixelSize = size;
        style.align = align;
        return layout_.Draw(atlas_, 1, text, {0, 0}, max, style, batch_);
    }
    GlyphAtlas atlas_;
    TextLayout layout_;
    OverlayBatch batch_;
};

TEST_F(RenderUiText, AlignsTheBlockInsideTheRect) {
    // A wantX of -1 or -2 is a marker, not a position: -1 asks for text flush with the left edge,
    // -2 for text flush with the right edge. Any other value is the expected centre.
    struct Case {
        Vec2 align;
        float wantX, wantY;  // where the block's centre should be, roughly, in a 200 × 100 rect
    };
    // Y grows upward, so align.y = 1 is the top of the rect. A 20-pixel line has its centre about
    // 12 from the edge it rests on: 100 - 12 = 88 at the top, 12 at the bottom.
    const Case cases[] = {{{0, 1}, -1, 88},    {{0.5f, 1}, 100, 88},    {{1, 1}, -2, 88},
                          {{0, 0.5f}, -1, 50}, {{0.5f, 0.5f}, 100, 50}, {{1, 0.5f}, -2, 50},
                          {{0, 0}, -1, 12},    {{0.5f, 0}, 100, 12},    {{1, 0}, -2, 12}};
    for (const Case& c : cases) {
        ASSERT_EQ(Lay("Hig", c.align), 1u);
        ASSERT_EQ(batch_.quads().size(), 3u);
        const Box b = Bounds(batch_);
        const Vec2 centre = (b.min + b.max) * 0.5f;
        if (c.wantX == -1)
            EXPECT_LT(b.min.x, 4) << c.align.x;
        else if (c.wantX == -2)
            EXPECT_GT(b.max.x, 194) << c.align.x;
        else
            EXPECT_NEAR(centre.x, c.wantX, 3) << c.align.x;
        // The tolerance is wide because the bounds are those of the drawn glyphs, not of the line:
        // the tail of the g and the height of the H shift the centre.
        EXPECT_NEAR(centre.y, c.wantY, 7) << c.align.y;
        EXPECT_GE(b.min.y, -1) << c.align.y;
        EXPECT_LE(b.max.y, 101) << c.align.y;
        EXPECT_LE(b.max.x, 201) << c.align.x;
    }
}

TEST_F(RenderUiText, BreaksAtNewlinesAndWrapsLongLines) {
    EXPECT_EQ(Lay("A\nB", {0, 1}), 2u);
    ASSERT_EQ(batch_.quads().size(), 2u);
    EXPECT_LT(batch_.quads()[1].max.y, batch_.quads()[0].min.y);  // B sits below A
    EXPECT_NEAR(batch_.quads()[1].min.x, batch_.quads()[0].min.x, 3);

    const size_t lines = Lay("one two three four five", {0, 1}, {70, 200});
    EXPECT_GE(lines, 3u);
    EXPECT_LE(Bounds(batch_).max.x, 71);
    // 3 + 3 + 5 + 4 + 4 letters make 19 quads, so wrapping neither drops nor repeats a letter.
    EXPECT_EQ(batch_.quads().size(), 19u);  // every letter drawn, spaces not
    EXPECT_EQ(Lay("one two three four five", {0, 1}, {1000, 200}), 1u);
}

TEST_F(RenderUiText, DecodesUtf8AndCachesGlyphs) {
    struct Case {
        const char* text;
        char32_t first;
    };
    // Sequences of one to four bytes, then two malformed ones: a lead byte with nothing after it
    // and a byte that UTF-8 never uses. Both must decode to U+FFFD.
    for (const Case& c :
         {Case{"A", U'A'}, Case{"\xC3\xA9", U'\u00E9'}, Case{"\xE2\x82\xAC", U'\u20AC'},
          Case{"\xF0\x9F\x98\x80", U'\U0001F600'}, Case{"\xC3", U'\uFFFD'}, Case{"\xFF", U'\uFFFD'}}) {
        size_t i = 0;
        EXPECT_EQ(TextLayout::NextCodePoint(c.text, i), c.first) << c.text;
        // The index has to move past the bytes even when they are malformed, or a loop over the
        // text would never end.
        EXPECT_EQ(i, std::string_view(c.text).size()) << c.text;
    }
    // The second string holds the same characters in another order, so the glyph count stays put
    // only if glyphs are looked up by character and size, not by string.
    Lay("Hello, world", {0, 1});
    const size_t cached = atlas_.glyphCount();
    Lay("world, Hello", {0, 1});
    EXPECT_EQ(atlas_.glyphCount(), cached);
    Lay("Hello", {0, 1}, {200, 100}, 40);  // another size: new glyphs
    EXPECT_GT(atlas_.glyphCount(), cached);
}

// Large text that would spill out of its place steps back until it fits, never below its own size.
TEST_F(RenderUiText, LargeTextStepsBackUntilItFitsItsRect) {
    TextLayout::Style style;
    const std::string_view text = "Camera turn speed";
    const Vec2 room{260, 50};                                            // an options row's label
    // FitSize is given the wanted size, 36, and the floor, 24. The result is measured again below
    // with the same style and wrap width, so the answer is checked against the layout itself.
    const int fit = layout_.FitSize(atlas_, text, room, 36, 24, style);  // 150 % of 24
    EXPECT_LT(fit, 36);
    EXPECT_GE(fit, 24);
    style.pixelSize = fit;
    const Vec2 need = layout_.Measure(atlas_, text, room.x, style);
    EXPECT_LE(need.x, room.x);
    EXPECT_LE(need.y, room.y);
    EXPECT_EQ(layout_.FitSize(atlas_, "Off", room, 36, 24, style), 36) << "short text keeps its large size";
    // A rect 10 high cannot hold a 24-pixel line, so the floor wins over the fit and the text is
    // allowed to spill.
    EXPECT_EQ(layout_.FitSize(atlas_, "A label far too long for this small rect", {40, 10}, 36, 24, style),
              24)
        << "never below its own size";
}

}  // namespace
