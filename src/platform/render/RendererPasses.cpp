// The renderer's passes: shadow map, sky, opaque meshes, particles, gizmos and overlays.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/OverlayPass.h"
#include "platform/render/RendererImpl.h"

namespace ib {
namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

// Grows a dynamic buffer to hold `count` × `stride` bytes (doubling) and uploads `data`.
void Upload(GLenum target, GLuint buffer, size_t& capacity, size_t count, size_t stride, const void* data) {
    glBindBuffer(target, buffer);
    if (count > capacity) {
        capacity = std::max(count, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity * stride), nullptr, GL_DYNAMIC_DRAW);
    }
    if (count) glBufferSubData(target, 0, static_cast<GLsizeiptr>(count * stride), data);
}

void PushLine(std::vector<float>& out, const Vec3& a, const Vec3& b, const Color& c) {
    out.insert(out.end(), {a.x, a.y, a.z, c.r, c.g, c.b, c.a, b.x, b.y, b.z, c.r, c.g, c.b, c.a});
}

}  // namespace

void Renderer::Impl::EnsureShadowMap() {
    if (shadowSize == wantedShadowSize && shadowFbo) return;
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    shadowSize = wantedShadowSize;
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::ShadowPass(const Camera& main, RenderStats& stats) {
    EnsureShadowMap();
    const float d = lighting.shadowDistance;
    const Transform& t = main.transform();
    // The square the map covers sits ahead of the camera, where the player looks.
    Vec3 centre = t.position() + t.forward() * (d * 0.5f);
    const Vec3 dir = -lighting.toLight;
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Axis::Forward : Axis::Up;
    Mat4 view = glm::lookAtLH(centre - dir * (d * 3), centre, up);
    // Snap the centre to whole texels so shadow edges do not crawl as the camera moves.
    const float texel = 2 * d / static_cast<float>(shadowSize);
    Vec4 c = view * Vec4(centre, 1);
    view = glm::translate(Mat4(1), Vec3(std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y, 0)) * view;
    lightViewProj = glm::orthoLH_NO(-d, d, -d, d, 0.1f, d * 6) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glDisable(GL_CULL_FACE);  // thin parts (planes) cast from both sides
    shadow.Use();
    GlShader::Set(shadowViewProj, lightViewProj);
    for (const Group& g : groups) {
        if (!g.shadows) continue;
        const GlMesh& mesh = *meshes.at(static_cast<size_t>(g.mesh));
        mesh.DrawInstanced(instanceBuffer, g.first, g.count);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(mesh.triangleCount() * g.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsDrawn = true;
}

void Renderer::Impl::DrawSky(const Mat4& view, const Mat4& projection) {
    Mat4 rotationOnly = view;
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky.Use();
    GlShader::Set(skyU.inverseViewProj, glm::inverse(projection * rotationOnly));
    GlShader::Set(skyU.top, lighting.skyTop);
    GlShader::Set(skyU.horizon, lighting.skyHorizon);
    GlShader::Set(skyU.bottom, lighting.skyBottom);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawOpaque(const Mat4& viewProj, const Vec3& cameraPosition, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind anticlockwise about their outward normals; the left-handed view shows that clockwise.
    glFrontFace(GL_CW);
    lit.Use();
    GlShader::Set(litU.viewProj, viewProj);
    GlShader::Set(litU.lightViewProj, lightViewProj);
    GlShader::Set(litU.toLight, lighting.toLight);
    GlShader::Set(litU.lightColor, lighting.color);
    GlShader::Set(litU.ambient, lighting.ambient);
    GlShader::Set(litU.camera, cameraPosition);
    const float span = std::max(lighting.fogEnd - lighting.fogStart, 1e-3f);
    GlShader::Set(litU.fog, Vec4(lighting.fogStart, 1 / span, lighting.fog ? 1.0f : 0.0f, 0));
    GlShader::Set(litU.fogColor, lighting.fogColor);
    GlShader::Set(litU.shadow, Vec2(shadowsDrawn ? 1.0f : 0.0f, lighting.shadowStrength));
    GlShader::Set(litU.texture, 0);
    GlShader::Set(litU.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    // A sampler must always have a depth texture behind it, drawn or not.
    if (!shadowTexture) EnsureShadowMap();
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    int bound = -1;
    for (const Group& g : groups) {
        if (g.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, textures.at(static_cast<size_t>(g.texture)).id);
            bound = g.texture;
        }
        const GlMesh& mesh = *meshes.at(static_cast<size_t>(g.mesh));
        mesh.DrawInstanced(instanceBuffer, g.first, g.count);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(mesh.triangleCount() * g.count);
    }
    glBindVertexArray(0);
}

void Renderer::Impl::RefreshEffects(World& world) {
    // ParticleEffect keeps no registry of its own: take a snapshot of the world's effects, again
    // only when entities or components come or go (activity is checked per frame below).
    const size_t entities = world.entityCount(), objects = ObjectTable::LiveCount();
    if (effectsWorld == &world && entities == effectsEntities && objects == effectsObjects) return;
    effectsWorld = &world;
    effectsEntities = entities;
    effectsObjects = objects;
    effects.clear();
    world.VisitAll([&](Entity& e) {
        for (const Ref<ParticleEffect>& p : e.GetComponents<ParticleEffect>()) effects.push_back(p);
        return false;
    });
}

void Renderer::Impl::DrawParticles(World& world, const Camera& camera, const Mat4& viewProj, RenderStats& stats) {
    RefreshEffects(world);
    particleData.clear();
    for (const Ref<ParticleEffect>& ref : effects) {
        const ParticleEffect* fx = ref.Get();
        if (!fx || !fx->isActiveAndEnabled()) continue;
        for (const Particle& p : fx->particles()) {
            const float life = p.lifetime > 0 ? Math::Clamp01(p.age / p.lifetime) : 1;
            particleData.insert(particleData.end(), {p.position.x, p.position.y, p.position.z, p.size, 1.0f,
                                                     0.9f - 0.3f * life, 0.7f - 0.5f * life, 1 - life});
        }
    }
    const size_t count = particleData.size() / 8;
    stats.particles += static_cast<int>(count);
    if (count == 0) return;
    glBindVertexArray(particleVao);
    Upload(GL_ARRAY_BUFFER, particleBuffer, particleCapacity, count, 8 * sizeof(float), particleData.data());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(0));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle.Use();
    GlShader::Set(particleU.viewProj, viewProj);
    GlShader::Set(particleU.right, camera.transform().right());
    GlShader::Set(particleU.up, camera.transform().up());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::Impl::DrawGizmos(World& world, const Mat4& viewProj) {
    if (!Gizmos::IsEnabled()) return;
    Gizmos::DrawWorld(world, gizmos);
    lineData.clear();
    for (const Gizmos::Call& c : gizmos.calls()) {
        switch (c.shape) {
            case Gizmos::Shape::Line: PushLine(lineData, c.a, c.b, c.color); break;
            case Gizmos::Shape::WireSphere: {
                constexpr int kSegments = 24;
                for (int axis = 0; axis < 3; ++axis)
                    for (int i = 0; i < kSegments; ++i) {
                        auto at = [&](int k) {
                            float a = 2 * Math::Pi * static_cast<float>(k) / kSegments;
                            Vec3 p(std::cos(a), std::sin(a), 0);
                            if (axis == 1) p = {p.x, 0, p.y};
                            if (axis == 2) p = {0, p.x, p.y};
                            return c.a + p * c.radius;
                        };
                        PushLine(lineData, at(i), at(i + 1), c.color);
                    }
                break;
            }
            case Gizmos::Shape::WireMesh: {
                const auto& v = gizmos.vertices();
                const auto& idx = gizmos.indices();
                auto world3 = [&](int i) {
                    return c.a + c.rotation * (v.at(c.firstVertex + static_cast<size_t>(i)) * c.scale);
                };
                for (size_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
                    Vec3 a = world3(idx.at(i)), b = world3(idx.at(i + 1)), d = world3(idx.at(i + 2));
                    PushLine(lineData, a, b, c.color);
                    PushLine(lineData, b, d, c.color);
                    PushLine(lineData, d, a, c.color);
                }
                break;
            }
        }
    }
    const size_t count = lineData.size() / 7;
    if (count == 0) return;
    glBindVertexArray(lineVao);
    Upload(GL_ARRAY_BUFFER, lineBuffer, lineCapacity, count, 7 * sizeof(float), lineData.data());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), Offset(3 * sizeof(float)));
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    line.Use();
    GlShader::Set(lineViewProj, viewProj);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::Impl::DrawOverlays(World& world, Renderer& owner, int width, int height) {
    if (overlays.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (OverlayPass* pass : overlays) {
        batch.Clear();
        pass->DrawOverlay(world, batch, owner);
        const auto& quads = batch.quads();
        if (quads.empty()) continue;
        overlayData.clear();
        for (const OverlayBatch::Quad& q : quads) {
            const Color& c = q.color;
            overlayData.insert(overlayData.end(),
                               {q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a,  //
                                q.max.x, q.min.y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a,  //
                                q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a,  //
                                q.min.x, q.max.y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a});
        }
        glBindVertexArray(overlayVao);
        if (quads.size() > overlayCapacity) {
            // Indices only depend on the quad count: rebuild them when it grows.
            std::vector<uint32_t> indices;
            const size_t cap = std::max(quads.size(), overlayCapacity * 2);
            indices.reserve(cap * 6);
            for (uint32_t i = 0; i < cap; ++i)
                indices.insert(indices.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * 32 * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
            overlayCapacity = cap;
        }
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
            size_t end = start + 1;
            while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
            const size_t tex = static_cast<size_t>(quads[start].texture);
            const GLuint id = tex < textures.size() && textures[tex].id ? textures[tex].id : textures[0].id;
            glBindTexture(GL_TEXTURE_2D, id);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                           Offset(start * 6 * sizeof(uint32_t)));
            start = end;
        }
        glBindVertexArray(0);
    }
    glDisable(GL_BLEND);
}

}  // namespace ib
