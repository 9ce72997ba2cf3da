// The renderer's textures: images loaded by name, textures made for overlays, render textures.
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/RendererImpl.h"

namespace ib {
namespace {
// Images are stored top row first; GL's texture rows start at the bottom.
std::vector<uint8_t> BottomRowFirst(const uint8_t* rgba, int width, int height) {
    // Four bytes per pixel with no padding between rows. In an image three rows high, row 0 is
    // copied to row 2 and row 1 stays where it is.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row], rgba + static_cast<size_t>(y) * row,
                    row);
    return flipped;
}
}  // namespace

int Renderer::Impl::AddTexture(int width, int height, const uint8_t* pixels, bool alphaOnly, bool surface) {
    Texture t{0, width, height, alphaOnly};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows come tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5
    // wide would be read in steps of 8 bytes and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Coverage reads as white with that alpha, in GL 3.3 and ES 3.0 alike.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        // The four swizzle parameters have consecutive values from R to A, so i picks the channel.
        // They are set one at a time because ES 3.0 lacks the call that sets all four.
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    } else {
        // A surface's texels are display colours that the lit programs light as linear values: the
        // sampler decodes them (before filtering) instead of every fragment.
        glTexImage2D(GL_TEXTURE_2D, 0, surface ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
    }
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return StoreTexture(t);
}

int Renderer::Impl::AddRenderTexture(int width, int height) {
    Texture t{0, width, height, false};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Null pixels only reserve storage, so the contents are undefined until something clears or
    // draws into the texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped rather than repeated, so that filtering at one edge does not bleed in the opposite
    // one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Depth is only needed while drawing into the texture and is not sampled, so a renderbuffer
    // will do.
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Done before the status is looked at, so that both the failing and the normal way out leave
    // the screen's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The texture is not in the table yet, so nothing else could release its GL objects once
        // this throws.
        FreeTexture(t);
        throw RenderError("a " + std::to_string(width) + "x" + std::to_string(height) +
                          " render texture cannot be drawn into");
    }
    return StoreTexture(t);
}

int Renderer::Impl::StoreTexture(const Texture& t) {
    // Reuse a freed slot so ids stay small.
    for (size_t i = 1; i < textures.size(); ++i)
        if (textures[i].id == 0) {
            // The search starts at slot 1 because id 0 means untextured. A freed id is handed out
            // again: after texture 3 is destroyed, the next one stored may be 3, so callers must
            // not keep using a destroyed id.
            textures[i] = t;
            return static_cast<int>(i);
        }
    textures.push_back(t);
    return static_cast<int>(textures.size() - 1);
}

void Renderer::Impl::FreeTexture(Texture& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // For a texture in the atlas, id names the GL texture it shares with others, so deleting it
    // would take those along.
    if (t.id && !t.inAtlas) glDeleteTextures(1, &t.id);  // an atlas place stays taken
    // Zeroing the entry marks its slot as free for StoreTexture and makes freeing it a second time
    // do nothing.
    t = {};
}

int Renderer::Impl::LoadSprite(const std::string& name, bool forOverlay) {
    int w = 0, h = 0, channels = 0;
    // A refused name leaves data null and so ends in the same warning and id 0 as an unreadable
    // file. The last argument asks for four channels whatever the file holds, which BottomRowFirst
    // relies on.
    stbi_uc* data = Assets::IsSafeName(name)
                        ? stbi_load(Assets::PathOf("sprites", name).string().c_str(), &w, &h, &channels, 4)
                        : nullptr;
    if (!data) {
        Log::Warn("texture \"" + name + "\" cannot be read from assets/sprites; drawing untextured");
        return 0;
    }
    const std::vector<uint8_t> flipped = BottomRowFirst(data, w, h);
    stbi_image_free(data);
    return forOverlay ? AddOverlayTexture(w, h, flipped.data(), false)
                      : AddTexture(w, h, flipped.data(), false, true);
}

// Names are looked up in the cache first, then taken as a reference to an image inside a model,
// and otherwise as a sprite file. An empty name means untextured and gives no warning.
int Renderer::Impl::ResolveTexture(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textureIds.find(name); it != textureIds.end()) return it->second;
    int id = 0;
    std::string_view modelFile;
    size_t image = 0;
    if (ModelLoader::SplitReference(name, "image", modelFile, image)) {
        id = ResolveModelImage(name, modelFile, image);
        textureIds[name] = id;
        return id;
    }
    id = LoadSprite(name, false);
    // A failure is remembered as id 0 too, so a missing file is tried and logged once rather than
    // at every lookup.
    textureIds[name] = id;
    return id;
}

int Renderer::Impl::ResolveModelImage(const std::string& name, std::string_view file, size_t image) {
    std::string error;
    const auto model = ModelLoader::Shared(file, error);
    // The order matters: the model is checked before its image list, and the index before the
    // image it picks. An image without pixels is treated like a missing one.
    if (!model || image >= model->images.size() || model->images[image].rgba.empty()) {
        const std::string why = model ? "no such image" : error;
        Log::Warn("texture \"" + name + "\" is not an image of a model (" + why + "); drawing untextured");
        return 0;
    }
    // Model images are top row first too (the loader turned the texture coordinates to match).
    const Model::Image& img = model->images[image];
    // GL copies the pixels during the call, so the flipped temporary may go away right after it.
    return AddTexture(img.width, img.height, BottomRowFirst(img.rgba.data(), img.width, img.height).data(),
                      false, true);
}

int Renderer::SpriteTexture(const std::string& name) {
    // Overlays get their own copy, in the overlay atlas (a mesh may show the same file, repeated).
    Impl& m = *impl_;
    if (auto it = m.spriteIds.find(name); it != m.spriteIds.end()) return it->second;
    const int id = m.LoadSprite(name, true);
    m.spriteIds[name] = id;
    return id;
}

int Renderer::CreateTexture(int width, int height, const uint8_t* pixels, bool alphaOnly, int rows) {
    // Checked before anything is created, so a refused size or null pixels leaves the renderer
    // unchanged.
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || !pixels)
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height));
    return impl_->AddOverlayTexture(width, height, pixels, alphaOnly, rows);
}

// pixels points at the whole image, not at the changed rows: the upload skips to firstRow itself.
// An unknown or freed id, or null pixels, is ignored.
void Renderer::UpdateTexture(int id, const uint8_t* pixels, int firstRow, int rowCount) {
    if (id <= 0 || static_cast<size_t>(id) >= impl_->textures.size() || !pixels) return;
    const Impl::Texture& t = impl_->textures[static_cast<size_t>(id)];
    if (!t.id) return;
    const int from = std::clamp(firstRow, 0, t.height);
    // A negative count means through to the last row. In a texture 64 rows high, firstRow 60 with
    // rowCount 10 is cut to rows 60 to 63.
    const int to = rowCount < 0 ? t.height : std::clamp(from + rowCount, from, t.height);
    if (from == to) return;
    // Atlas textures share one GL texture, so their rows have to be written at their own place
    // inside it.
    if (t.inAtlas) return impl_->WriteAtlas(t, pixels, from, to);
    const size_t rowBytes = static_cast<size_t>(t.width) * (t.alphaOnly ? 1 : 4);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, t.width, to - from, t.alphaOnly ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels + static_cast<size_t>(from) * rowBytes);
}

void Renderer::DestroyTexture(int id) {
    if (id <= 0 || static_cast<size_t>(id) >= impl_->textures.size()) return;
    // Scene textures stay for the renderer's life: mesh renderers keep their ids.
    for (const auto& entry : impl_->textureIds)
        if (entry.second == id) return;
    // Sprites are cached by name in the same way: freeing one would leave SpriteTexture returning
    // an id whose slot is empty or holds another texture.
    for (const auto& entry : impl_->spriteIds)
        if (entry.second == id) return;
    Impl::FreeTexture(impl_->textures[static_cast<size_t>(id)]);
}

int Renderer::CreateRenderTexture(int width, int height) {
    // A size within these limits can still fail in AddRenderTexture, which throws a RenderError
    // when the framebuffer is not complete.
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        throw std::invalid_argument("render texture size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    return impl_->AddRenderTexture(width, height);
}

}  // namespace ib
