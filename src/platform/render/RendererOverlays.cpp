// The renderer's last pass: the overlay passes' screen-space quads, drawn over the 3D view.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/OverlayPass.h"
#include "platform/render/RendererImpl.h"

namespace ib {
namespace {
// Turns each overlay pass's quads into textured triangles, blended over what the bound framebuffer
// already holds. One pass at a time fills the shared batch; its quads become four vertices each on
// the CPU, are uploaded, and are drawn in as few calls as their order allows. The vertex floats
// and the texture list run parallel by quad index, so a run found in the list gives the index
// range to draw. Since passes share the batch and the buffers, one pass is drawn completely before
// the next fills them.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}
}  // namespace

void Renderer::Impl::DrawOverlays(World& world, Renderer& owner, int width, int height, RenderStats& stats) {
    for (OverlayPass* pass : overlays) {
        batch.Clear();
        pass->DrawOverlay(world, batch, owner);
        const auto& quads = batch.quads();
        // Copied now, because the next pass clears the batch.
        if (record) record->overlayQuads.insert(record->overlayQuads.end(), quads.begin(), quads.end());
        if (quads.empty()) continue;
        // Set after the pass: it may have drawn views of the scene (DrawView).
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        overlayData.clear();
        overlayTextures.clear();
        for (const OverlayBatch::Quad& q : quads) {
            // Atlas images read their place in the atlas; plain quads its white texel.
            const size_t tex = static_cast<size_t>(q.texture);
            // Ids of 0 or less, ids past the end and slots without a GL texture all leave t null,
            // so the quad draws as a plain one.
            const Texture* t =
                q.texture > 0 && tex < textures.size() && textures[tex].id ? &textures[tex] : nullptr;
            Vec2 lo = q.uvMin, hi = q.uvMax;
            GLuint id = textures[0].id;
            if (!t) {
                // Both corners take the same uv, so the whole quad samples one texel, and the
                // atlas id lets it share a run with atlas images beside it. Without an atlas,
                // texture 0 serves.
                if (atlas) lo = hi = atlasWhite, id = atlas;
            } else if (t->inAtlas) {
                // With offset 0.5 and scale 0.25, a quad's uv from 0 to 1 becomes 0.5 to 0.75 on
                // the atlas.
                lo = t->uvOffset + q.uvMin * t->uvScale;
                hi = t->uvOffset + q.uvMax * t->uvScale;
                id = atlas;
            } else {
                id = t->id;
            }
            overlayTextures.push_back(id);
            const Color& c = q.color;
            overlayData.insert(overlayData.end(), {q.min.x, q.min.y, lo.x, lo.y, c.r, c.g, c.b, c.a,  //
                                                   q.max.x, q.min.y, hi.x, lo.y, c.r, c.g, c.b, c.a,  //
                                                   q.max.x, q.max.y, hi.x, hi.y, c.r, c.g, c.b, c.a,  //
                                                   q.min.x, q.max.y, lo.x, hi.y, c.r, c.g, c.b, c.a});
        }
        glBindVertexArray(overlayVao);
        if (quads.size() > overlayCapacity) {
            // Indices only depend on the quad count: rebuild them when it grows.
            std::vector<uint32_t> indices;
            // Capacity counts quads and at least doubles: 101 quads against 100 give 200. Each
            // takes 6 indices and 32 floats, four corners of eight.
            const size_t cap = std::max(quads.size(), overlayCapacity * 2);
            indices.reserve(cap * 6);
            for (uint32_t i = 0; i < cap; ++i)
                indices.insert(indices.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * 32 * sizeof(float)), nullptr,
                         GL_DYNAMIC_DRAW);
            overlayCapacity = cap;
        }
        // The element buffer binding belongs to the vertex array, so overlayVao must already be
        // bound here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
        glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(overlayData.size() * sizeof(float)),
                        overlayData.data());
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(4 * sizeof(float)));
        overlay.Use();
        GlShader::Set(overlayScreen, Vec2(static_cast<float>(width), static_cast<float>(height)));
        GlShader::Set(overlayTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        // One draw per run of quads sharing a texture, in submission order.
        size_t start = 0;
        while (start < quads.size()) {
            // Textures A A B A make three draws: merging the last A with the first two would put
            // it beneath B. The run starting at quad 2 begins at index 12.
            size_t end = start + 1;
            while (end < quads.size() && overlayTextures[end] == overlayTextures[start]) ++end;
            glBindTexture(GL_TEXTURE_2D, overlayTextures[start]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                           Offset(start * 6 * sizeof(uint32_t)));
            ++stats.drawCalls;
            ++stats.overlayDrawCalls;
            start = end;
        }
        glBindVertexArray(0);
    }
    glDisable(GL_BLEND);
}

}  // namespace ib
