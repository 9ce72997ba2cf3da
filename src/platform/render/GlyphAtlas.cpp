/*
 * Rasterises glyphs with FreeType when they are first asked for, packs their coverage into one
 * square of texels and keeps a renderer's texture in step with it. Get places a new glyph on the
 * current shelf, caches where it went and widens the span of changed rows; Texture uploads that
 * span and empties it. Glyphs rasterised after a Texture call therefore wait for the next one.
 * Load and a full atlas both go through Reset, which drops the cached glyphs and marks every row
 * as changed.
 */
#include "platform/render/GlyphAtlas.h"

#include <ft2build.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include FT_FREETYPE_H

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace ib {
namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Size in the upper 32 bits, code point in the lower, so two different pairs cannot collide: 'A'
// (0x41) at 16 pixels gives 0x1000000041.
uint64_t KeyOf(char32_t code, int size) {
    return (static_cast<uint64_t>(size) << 32) | code;
}
}  // namespace

struct GlyphAtlas::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int faceSize = 0;  // the pixel size the face is set to
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::vector<std::pair<int, Metrics>> metrics;
    Glyph blank;

    // The face goes first: FT_Done_FreeType also frees the faces its library still owns, so the
    // other order would release the face twice.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // Callers clamp the size to at least 4, so the 0 that Load stores in faceSize never matches
    // and a new face is sized before use.
    bool SetSize(int size) {
        if (!face) return false;
        if (faceSize == size) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
        faceSize = size;
        return true;
    }
};

GlyphAtlas::GlyphAtlas(int side)
    : impl_(std::make_unique<Impl>()),
      side_(std::clamp(side, 64, 4096)),
      pixels_(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0) {
    impl_->glyphs.reserve(256);
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Load(const std::filesystem::path& file) {
    if (!impl_->library && FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        return false;
    }
    // Opened into a local, so a file that fails leaves the current face, its glyphs and its
    // metrics in place.
    FT_Face face = nullptr;
    if (FT_New_Face(impl_->library, file.string().c_str(), 0, &face) != 0) return false;
    if (impl_->face) FT_Done_Face(impl_->face);
    impl_->face = face;
    impl_->faceSize = 0;
    impl_->metrics.clear();
    Reset();
    return true;
}

bool GlyphAtlas::LoadDefault() {
    if (Load(Assets::PathOf("fonts", "DejaVuSans.ttf")) || Load(kSystemFont)) return true;
    Log::Warn("no UI font: neither assets/fonts/DejaVuSans.ttf nor " + std::string(kSystemFont) +
              " can be read; texts stay blank");
    return false;
}

bool GlyphAtlas::loaded() const {
    return impl_->face != nullptr;
}

size_t GlyphAtlas::glyphCount() const {
    return impl_->glyphs.size();
}

// Marking all rows matters for a texture that already exists: the wiped texels must overwrite the
// old glyphs there. Metrics stay, since they do not depend on the packing.
void GlyphAtlas::Reset() {
    impl_->glyphs.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    changed_ = {0, side_};
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t code, int pixelSize) {
    const int size = std::clamp(pixelSize, 4, 256);
    const uint64_t key = KeyOf(code, size);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    // Failures are not cached: the shared blank is returned and the next call tries again, so
    // glyphs appear once a font is loaded.
    if (!impl_->SetSize(size) || FT_Load_Char(impl_->face, code, FT_LOAD_RENDER) != 0) return impl_->blank;

    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    // FreeType counts advances in 1/64 pixel: 640 means 10 pixels. Set before the bitmap test, so
    // a space, or a glyph too large for the atlas, still moves the pen.
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0 && w + 2 <= side_ && h + 2 <= side_ && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // One empty texel stays around each glyph. In an atlas 64 wide, glyphs 20 wide start at x
        // = 1, 22 and 43; for a fourth, 64 + 20 + 1 > 64 opens a new shelf.
        if (shelfX_ + w + 1 > side_) {  // next shelf
            shelfY_ += shelfHeight_ + 1;
            shelfX_ = 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 > side_) {
            // Full: start over. Glyphs placed earlier this frame may show blank for one frame.
            ++resets_;
            Log::Debug("glyph atlas full; refilling");
            Reset();
        }
        const int x = shelfX_, y = shelfY_;
        for (int row = 0; row < h; ++row) {  // FreeType rows run from the top, the atlas's from the bottom
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            uint8_t* dst = &pixels_[static_cast<size_t>(y + h - 1 - row) * static_cast<size_t>(side_) +
                                    static_cast<size_t>(x)];
            std::copy(src, src + w, dst);
        }
        shelfX_ += w + 1;
        shelfHeight_ = std::max(shelfHeight_, h);
        // The empty rows below and above go too: filtering at the glyph's edges reads them.
        const int first = std::max(y - 1, 0), end = std::min(y + h + 1, side_);
        changed_ = changed_.first == changed_.end
                       ? Rows{first, end}
                       : Rows{std::min(changed_.first, first), std::max(changed_.end, end)};
        const float s = static_cast<float>(side_);
        // bitmap_top counts from the baseline up to the top row: a letter with top 7 and height 10
        // has its bottom edge at -3.
        g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.uvMin = {static_cast<float>(x) / s, static_cast<float>(y) / s};
        g.uvMax = {static_cast<float>(x + w) / s, static_cast<float>(y + h) / s};
    }
    return impl_->glyphs.emplace(key, g).first->second;
}

// Without a usable face the values are estimates (16, -4 and 24 at size 20) and are cached like
// real ones; Load clears the cache so a later font replaces them.
GlyphAtlas::Metrics GlyphAtlas::MetricsAt(int pixelSize) {
    const int size = std::clamp(pixelSize, 4, 256);
    for (const auto& [s, m] : impl_->metrics)
        if (s == size) return m;
    Metrics m;
    if (impl_->SetSize(size)) {
        const FT_Size_Metrics& fm = impl_->face->size->metrics;
        m.ascender = static_cast<float>(fm.ascender) / 64.0f;
        m.descender = static_cast<float>(fm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(fm.height) / 64.0f;
    } else {
        m = {static_cast<float>(size) * 0.8f, static_cast<float>(size) * -0.2f,
             static_cast<float>(size) * 1.2f};
    }
    impl_->metrics.emplace_back(size, m);
    return m;
}

int GlyphAtlas::Texture(Renderer& renderer) {
    if (textureOwner_ != &renderer || texture_ <= 0) {
        // Every row that holds a glyph, from the bottom: the rows above are written as glyphs fill them.
        const int used = std::min(shelfY_ + shelfHeight_ + 1, side_);
        texture_ = renderer.CreateTexture(side_, side_, pixels_.data(), true, used);
        textureOwner_ = &renderer;
        changed_ = {};
    } else if (changed_.first < changed_.end) {
        renderer.UpdateTexture(texture_, pixels_.data(), changed_.first, changed_.end - changed_.first);
        changed_ = {};
    }
    return texture_;
}

}  // namespace ib
