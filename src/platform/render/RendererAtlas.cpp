// The overlay atlas: one texture holding the overlay passes' small images (sprites, the UI's shapes,
// the glyph atlas), so a UI frame draws as one run of quads instead of one run per image. Each image
// gets a one-texel border copied from its edge, so filtering at its rim reads its own texels only.
// Placement is a bottom-left skyline; images that no longer fit get textures of their own.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/render/RendererImpl.h"

namespace ib {
namespace {
// 2048 wide (what every GLES 3.0 device takes), tall enough for the 1024² glyph atlas with its
// border beside the sprites.
constexpr int kAtlasWidth = 2048, kAtlasHeight = 1280;
constexpr int kBorder = 1;
}  // namespace

void Renderer::Impl::MakeAtlas() {
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasWidth, kAtlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    skyline = {{0, 0, kAtlasWidth}};
    // Plain quads read a white texel: a block of them, so filtering around it stays white.
    int x = 0, y = 0;
    PlaceInAtlas(4, 4, x, y);
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    atlasWhite = {(static_cast<float>(x) + 2) / kAtlasWidth, (static_cast<float>(y) + 2) / kAtlasHeight};
}

bool Renderer::Impl::PlaceInAtlas(int width, int height, int& outX, int& outY) {
    // The lowest spot (then the leftmost) where the skyline from a segment's start holds the width.
    int bestY = INT_MAX, bestX = 0;
    size_t best = skyline.size();
    for (size_t i = 0; i < skyline.size(); ++i) {
        const int x = skyline[i].x;
        if (x + width > kAtlasWidth) break;
        int y = 0;
        for (size_t k = i; k < skyline.size() && skyline[k].x < x + width; ++k) y = std::max(y, skyline[k].y);
        if (y + height <= kAtlasHeight && y < bestY) bestY = y, bestX = x, best = i;
    }
    if (best == skyline.size()) return false;
    // The placed rect becomes a segment; what it covers of the segments after it is cut off.
    const int right = bestX + width;
    std::vector<Skyline> next(skyline.begin(), skyline.begin() + static_cast<std::ptrdiff_t>(best));
    next.push_back({bestX, bestY + height, width});
    for (size_t k = best; k < skyline.size(); ++k) {
        const Skyline& s = skyline[k];
        const int end = s.x + s.width;
        if (end <= right) continue;
        const int start = std::max(s.x, right);
        next.push_back({start, s.y, end - start});
    }
    skyline = std::move(next);
    outX = bestX;
    outY = bestY;
    return true;
}

void Renderer::Impl::WriteAtlas(const Texture& t, const uint8_t* pixels, int firstRow, int endRow) {
    // The texels as RGBA (coverage reads as white with that alpha), inside a border of their edge's.
    // Rows of the bordered block: the border below row 0 and above the last go with those rows.
    const int w = t.width + 2 * kBorder;
    const int top = endRow == t.height ? t.height + 2 * kBorder : endRow + kBorder;
    const int bottom = firstRow == 0 ? 0 : firstRow + kBorder;
    const int h = top - bottom;
    atlasScratch.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - kBorder, 0, t.width - 1),
                      sy = std::clamp(y - kBorder, 0, t.height - 1);
            const size_t from =
                static_cast<size_t>(sy) * static_cast<size_t>(t.width) + static_cast<size_t>(sx);
            uint8_t* to = &atlasScratch[(static_cast<size_t>(y - bottom) * static_cast<size_t>(w) +
                                         static_cast<size_t>(x)) *
                                        4];
            if (t.alphaOnly) {
                to[0] = to[1] = to[2] = 255;
                to[3] = pixels[from];
            } else {
                std::memcpy(to, pixels + from * 4, 4);
            }
        }
    const int x0 = static_cast<int>(t.uvOffset.x * kAtlasWidth + 0.5f) - kBorder;
    const int y0 = static_cast<int>(t.uvOffset.y * kAtlasHeight + 0.5f) - kBorder;
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0 + bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, atlasScratch.data());
}

int Renderer::Impl::AddOverlayTexture(int width, int height, const uint8_t* pixels, bool alphaOnly,
                                      int rows) {
    if (!atlas) MakeAtlas();
    int x = 0, y = 0;
    if (!PlaceInAtlas(width + 2 * kBorder, height + 2 * kBorder, x, y))
        return AddTexture(width, height, pixels, alphaOnly);
    Texture t{atlas, width, height, alphaOnly};
    t.inAtlas = true;
    t.uvOffset = {static_cast<float>(x + kBorder) / kAtlasWidth,
                  static_cast<float>(y + kBorder) / kAtlasHeight};
    t.uvScale = {static_cast<float>(width) / kAtlasWidth, static_cast<float>(height) / kAtlasHeight};
    const int written = rows < 0 ? height : std::clamp(rows, 0, height);
    if (written > 0) WriteAtlas(t, pixels, 0, written);
    return StoreTexture(t);
}

}  // namespace ib
