// The renderer's 3D passes: shadow map, sky, opaque and see-through meshes, views into render
// textures, particles and gizmos.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"

namespace ib {
namespace {

// glVertexAttribPointer takes its byte offset into the bound array buffer through a pointer
// parameter. An offset of 16 becomes a pointer with the value 16, which is not an address in
// memory.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

// Grows a dynamic buffer to hold `count` × `stride` bytes (doubling) and uploads `data`.
void Upload(GLenum target, GLuint buffer, size_t& capacity, size_t count, size_t stride, const void* data) {
    glBindBuffer(target, buffer);
    // Capacity counts elements, not bytes, so a buffer must keep the same stride from call to
    // call. From a capacity of 100, a count of 150 grows it to 200 and a count of 500 to 500.
    if (count > capacity) {
        capacity = std::max(count, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity * stride), nullptr, GL_DYNAMIC_DRAW);
    }
    // Writing starts at offset 0, so an upload replaces the one before it: draw from the buffer
    // before uploading to it again. GL keeps commands in order, so draws already issued still see
    // the old data.
    if (count) glBufferSubData(target, 0, static_cast<GLsizeiptr>(count * stride), data);
}

// Appends two vertices of seven floats, position then colour. DrawGizmos divides by 7 to count
// vertices and describes the same layout to GL, so the three must change together.
void PushLine(std::vector<float>& out, const Vec3& a, const Vec3& b, const Color& c) {
    out.insert(out.end(), {a.x, a.y, a.z, c.r, c.g, c.b, c.a, b.x, b.y, b.z, c.r, c.g, c.b, c.a});
}

}  // namespace

// Does nothing while the wanted size stands; otherwise it deletes the old map and builds a new
// one. The framebuffer binding is put back, but the new texture stays bound to the active texture
// unit, which is why UseLit selects unit 1 before calling this.
void Renderer::Impl::EnsureShadowMap() {
    if (shadowSize == wantedShadowSize && shadowFbo) return;
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    shadowSize = wantedShadowSize;
    GLint bound = 0;  // made mid-frame too (lit meshes with no shadow pass): keep the target drawn into
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of a depth test instead of the
    // depth: it passes where the reference is at or in front of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth and no colour attachment, so its draw and read buffers are set to
    // none. Both settings belong to this framebuffer object and leave the others as they are.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// Leaves the scaled framebuffer bound at the given size. Viewport and clearing are left to the
// caller, and after a change of size the contents are undefined until cleared or drawn.
void Renderer::Impl::BindScaledView(int width, int height) {
    if (!scaledFbo || scaledWidth != width || scaledHeight != height) {
        // Only when the screen or the scale changes.
        if (!scaledFbo) {
            glGenFramebuffers(1, &scaledFbo);
            glGenRenderbuffers(1, &scaledColor);
            glGenRenderbuffers(1, &scaledDepth);
        }
        scaledWidth = width;
        scaledHeight = height;
        // The names are kept and just their storage is replaced, so nothing has to be deleted here
        // on a resize.
        glBindRenderbuffer(GL_RENDERBUFFER, scaledColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
}

// Runs before the lit passes that are to show shadows, since it sets the lightViewProj and
// shadowsDrawn that UseLit hands to the lit programs. It returns with the shadow framebuffer
// bound, the viewport at the map's size and culling off, so the caller has to bind its own target
// and viewport.
void Renderer::Impl::ShadowPass(const Camera& main, const DetailView& viewDetail, RenderStats& stats) {
    EnsureShadowMap();
    const float d = lighting.shadowDistance;
    DetailView detail = viewDetail;
    // Texels per world unit, as the map is 2 * d wide. With a 2048 map and d = 50 that is 20.48,
    // so a skinned caster of size 2 spans 2 * 2 * 20.48 = 82 texels, under the 96 at which
    // DetailFor stops choosing the coarse mesh. Eye and scale stay those of viewDetail, so rigid
    // casters are judged from that view.
    detail.mapTexels = static_cast<float>(shadowSize) / (2 * d);
    const Transform& t = main.transform();
    // The square the map covers sits ahead of the camera, where the player looks.
    Vec3 centre = t.position() + t.forward() * (d * 0.5f);
    const Vec3 dir = -lighting.toLight;
    // A view direction parallel to its up vector gives lookAt no sideways axis. For a unit
    // direction the other axis takes over within about 8 degrees of the vertical.
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Axis::Forward : Axis::Up;
    Mat4 view = glm::lookAtLH(centre - dir * (d * 3), centre, up);
    // Snap the centre to whole texels so shadow edges do not crawl as the camera moves.
    const float texel = 2 * d / static_cast<float>(shadowSize);
    Vec4 c = view * Vec4(centre, 1);
    view = glm::translate(Mat4(1), Vec3(std::round(c.x / texel) * texel - c.x,
                                        std::round(c.y / texel) * texel - c.y, 0)) *
           view;
    // The light's eye stands 3 * d back from the centre and the depth range ends at 6 * d, so the
    // centre lies halfway. With d = 50 the eye is 150 away and the range reaches 300, which takes
    // in casters well above the covered square as well as ground below it.
    lightViewProj = glm::orthoLH_NO(-d, d, -d, d, 0.1f, d * 6) * view;
    // Only casters inside the map's volume: whatever lies outside would be clipped away anyway.
    shadowList = BuildList(Frustum(lightViewProj), detail, true);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    // glClear obeys the depth mask, so writes must be on before the clear or the map would keep
    // its old depths.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep slopes, so that a lit surface
    // does not shadow itself. Larger values would detach shadows from the feet of their casters.
    glPolygonOffset(2.0f, 4.0f);
    glDisable(GL_CULL_FACE);  // thin parts (planes) cast from both sides
    // Both programs need the matrix, as the list may hold rigid and skinned runs. The rigid one
    // comes last because DrawGroups starts out assuming that it is in use.
    shadowSkinned.Use();
    GlShader::Set(shadowSkinnedViewProj, lightViewProj);
    shadow.Use();
    GlShader::Set(shadowViewProj, lightViewProj);
    DrawGroups(shadowList, ShadowPassPrograms(), false, stats);
    for (size_t g = shadowList.first; g < shadowList.first + shadowList.count; ++g)
        stats.shadowInstances += static_cast<int64_t>(groups[g].count);
    if (record) {
        RecordList(shadowList, record->shadow);
        RecordUniforms(shadow.id(), record->shadowUniforms);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // UseLit turns this flag into the 1 or 0 that switches shadows on in the lit programs.
    shadowsDrawn = true;
    stats.shadowMapSize = shadowSize;
}

// Draws the background with neither depth test nor depth writes, so it covers whatever is already
// in the target: it has to come after the clear and before the meshes.
void Renderer::Impl::DrawSky(const Mat4& view, const Mat4& projection) {
    Mat4 rotationOnly = view;
    // The fourth column holds the translation. Without it the sky turns with the view but does not
    // shift as the eye moves, as if endlessly far away.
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
    // One triangle without vertex buffers. A core profile still demands a bound vertex array
    // object, hence the empty one.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes return for the passes and clears that follow; the depth test stays off until
    // UseLit enables it.
    glDepthMask(GL_TRUE);
}

// Prepares everything DrawOpaque and DrawTransparent share: uniforms, the shadow map on unit 1,
// depth test and culling. It sets neither blending nor the depth mask, in which the two differ.
void Renderer::Impl::UseLit(const SceneView& view) {
    // The lamps whose light comes nearest this view's eye.
    const int lamps =
        lightingWorld ? SceneLighting::NearestPointLights(*lightingWorld, view.eye, pointLights) : 0;
    // Lamp i fills four floats of position and range and three of colour: lamp 2 takes where[8] to
    // where[11] and colour[6] to colour[8]. The arrays start zeroed and are uploaded whole, so
    // slots beyond the lamp count hold zeros rather than lamps of an earlier view.
    std::array<float, 4 * SceneLighting::kMaxPointLights> where{};
    std::array<float, 3 * SceneLighting::kMaxPointLights> colour{};
    for (size_t i = 0; i < static_cast<size_t>(lamps); ++i) {
        const SceneLighting::PointLight& p = pointLights[i];
        for (size_t k = 0; k < 3; ++k) {
            where[4 * i + k] = p.position[static_cast<int>(k)];
            colour[3 * i + k] = p.color[static_cast<int>(k)];
        }
        where[4 * i + 3] = p.range;
    }
    // The floor keeps equal or reversed fog distances from dividing by zero or giving a negative
    // slope. Fog from 20 to 120 gives a span of 100 and so 0.01 per unit of distance.
    const float span = std::max(lighting.fogEnd - lighting.fogStart, 1e-3f);
    const Vec4 fog(lighting.fogStart, 1 / span, lighting.fog && view.fog ? 1.0f : 0.0f, 0);
    // Packs the on flag, the strength and the width of one texel in texture coordinates, such as
    // 1/2048; the last is 0 while no map has been made.
    const Vec3 shadowOn(shadowsDrawn ? 1.0f : 0.0f, lighting.shadowStrength,
                        shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
    // Both lit programs alike; the rigid one last, left in use.
    for (const GlShader* program : {&litSkinned, &lit}) {
        const LitUniforms& u = program == &lit ? litU : litSkinnedU;
        program->Use();
        GlShader::Set(u.viewProj, view.projection * view.view);
        GlShader::Set(u.lightViewProj, lightViewProj);
        GlShader::Set(u.toLight, lighting.toLight);
        GlShader::Set(u.lightColor, lighting.color);
        GlShader::Set(u.ambientSky, lighting.ambientSky);
        GlShader::Set(u.ambientGround, lighting.ambientGround);
        GlShader::Set(u.camera, view.eye);
        GlShader::Set(u.fog, fog);
        GlShader::Set(u.fogColor, lighting.fogColor);
        GlShader::Set(u.shadow, shadowOn);
        GlShader::Set(u.pointCount, lamps);
        glUniform4fv(u.pointPosition, SceneLighting::kMaxPointLights, where.data());
        glUniform3fv(u.pointColor, SceneLighting::kMaxPointLights, colour.data());
        // Sampler uniforms hold texture unit numbers, which must match the units bound below and
        // in the draw loops.
        GlShader::Set(u.texture, 0);
        GlShader::Set(u.shadowMap, 1);
    }
    glActiveTexture(GL_TEXTURE1);
    // A sampler must always have a depth texture behind it, drawn or not.
    if (!shadowTexture) EnsureShadowMap();
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Back to unit 0: the draw loops bind their textures without choosing a unit, and would
    // replace the shadow map if unit 1 stayed active.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind anticlockwise about their outward normals; the left-handed view shows that clockwise.
    glFrontFace(GL_CW);
}

// BuildList appends its runs to groups and returns their index range, so the lists of several
// views can stand side by side and stay valid when the vector grows.
void Renderer::Impl::DrawOpaque(const SceneView& view, const DetailView& detail, RenderStats& stats) {
    const DrawList list = BuildList(Frustum(view.projection * view.view), detail, false);
    UseLit(view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawGroups(list, LitPass(), true, stats);
    for (size_t g = list.first; g < list.first + list.count; ++g) {
        stats.litInstances += static_cast<int64_t>(groups[g].count);
        if (groups[g].detail != GlMesh::kFull) stats.lodInstances += static_cast<int64_t>(groups[g].count);
    }
    // While DrawView is recording, the view's own entry takes the list. The lit uniforms are
    // recorded just for the pass outside such views.
    if (recordView) {
        RecordList(list, recordView->opaque);
    } else if (record) {
        RecordList(list, record->opaque);
        RecordUniforms(lit.id(), record->litUniforms);
    }
    glBindVertexArray(0);
}

// Expects pass.rigid to be in use on entry and leaves it in use on return. Program, texture and
// joint count are set again just when they differ from the previous run, which pays off because
// BuildList sorts like runs together.
void Renderer::Impl::DrawGroups(const DrawList& list, const PassPrograms& pass, bool bindTextures,
                                RenderStats& stats) {
    // -1 stands for nothing set yet, so the first texture and the first joint count are sent.
    int bound = -1, joints = -1;
    const GlShader* used = pass.rigid;
    for (size_t i = list.first; i < list.first + list.count; ++i) {
        const Group& g = groups[i];
        if (bindTextures && g.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, textures.at(static_cast<size_t>(g.texture)).id);
            bound = g.texture;
        }
        // Skinned runs (with joints to bend by): their joints in the palette block; per run, never
        // per instance.
        const bool skinned = g.skinned && g.joints > 0;
        // A software rasterizer starts on queued draws only at a flush: handing it the rigid runs
        // before the skinned ones lets it fill their pixels while this thread bends vertices.
        if (skinned && used == pass.rigid && flushBeforeSkinning) glFlush();
        // A skinned run whose palettes are empty has no joints to bend by and draws with the rigid
        // program.
        if (const GlShader* wanted = skinned ? pass.skinned : pass.rigid; wanted != used) {
            wanted->Use();
            used = wanted;
        }
        if (skinned) {
            BindPalettes(g);
            // The assignment inside the call remembers the count while sending it. Switching
            // programs does not lose it, since a uniform's value stays with its program.
            if (g.joints != joints) GlShader::Set(pass.jointCount, joints = g.joints);
        }
        const GlMesh& mesh = *meshes.at(static_cast<size_t>(g.mesh));
        mesh.DrawInstanced(instanceBuffer, g.first, g.count, g.detail);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(mesh.triangleCount(g.detail) * g.count);
    }
    if (used != pass.rigid) pass.rigid->Use();
}

// Runs after the opaque pass, whose depths hide the blended parts behind solid ones. An index in
// blendedParts names the same part in blended; blendedOrder holds the visible indices sorted, and
// blendedOrdered the instances copied in that order for upload.
void Renderer::Impl::DrawTransparent(const SceneView& view, RenderStats& stats) {
    if (blended.empty()) return;
    // Farthest first, so each blends over what lies behind it. Parallel views order by depth along
    // the view: their eye is nowhere in particular.
    blendedOrder.clear();
    const Frustum frustum(view.projection * view.view);
    for (uint32_t i = 0; i < blendedParts.size(); ++i) {
        const Vec3& c = blendedParts[i].centre;
        if (!frustum.Intersects(c, blendedParts[i].radius)) continue;
        const Vec3 d = c - view.eye;
        // Squared distance sorts the same as distance and saves the root. In the left-handed view
        // a larger z is farther away, so both measures grow with depth.
        const float farness = view.orthographic ? (view.view * Vec4(c, 1)).z : glm::dot(d, d);
        blendedOrder.push_back({farness, i});
    }
    // std::sort does not keep the order of equal items, so ties fall back on the index. Otherwise
    // two parts at equal depth could swap and flicker.
    std::sort(blendedOrder.begin(), blendedOrder.end(), [](const BlendedItem& a, const BlendedItem& b) {
        return a.farness > b.farness || (a.farness == b.farness && a.index < b.index);
    });
    if (blendedOrder.empty()) return;
    blendedOrdered.resize(blendedOrder.size());
    for (size_t i = 0; i < blendedOrder.size(); ++i) blendedOrdered[i] = blended[blendedOrder[i].index];
    if (recordView)
        RecordBlended(recordView->blended);
    else if (record)
        RecordBlended(record->blended);
    Upload(GL_ARRAY_BUFFER, blendedBuffer, blendedCapacity, blendedOrdered.size(), sizeof(GlInstance),
           blendedOrdered.data());

    UseLit(view);
    // Tested against depth but not written, so a blended part cannot cut away another that is
    // drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends over; alpha adds up toward opaque, so a render texture stays as solid as its ground.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Neighbours in the order sharing a mesh and a texture draw as one run: instances draw in order.
    size_t start = 0;
    // Merging stops at the first difference so that the depth order holds. Parts ordered A, A, B,
    // A make three runs, 0 to 2, 2 to 3 and 3 to 4: joining the last A to the first two would draw
    // it before the B behind it.
    while (start < blendedOrder.size()) {
        const BlendedPart& part = blendedParts[blendedOrder[start].index];
        size_t end = start + 1;
        while (end < blendedOrder.size() && blendedParts[blendedOrder[end].index].mesh == part.mesh &&
               blendedParts[blendedOrder[end].index].texture == part.texture)
            ++end;
        glBindTexture(GL_TEXTURE_2D, textures.at(static_cast<size_t>(part.texture)).id);
        const GlMesh& mesh = *meshes.at(static_cast<size_t>(part.mesh));
        mesh.DrawInstanced(blendedBuffer, start, end - start);
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(mesh.triangleCount() * (end - start));
        start = end;
    }
    glBindVertexArray(0);
    // Depth writes must be back on for the next depth clear, and the plain blend function replaces
    // the separate alpha one set above.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Renders a view into the texture numbered target and returns whether it drew. It refuses a target
// of zero or less, one past the end and a texture without a framebuffer, and leaves GL state
// untouched in each case where it returns false.
bool Renderer::Impl::DrawView(const SceneView& view, int target, int screenWidth, int screenHeight,
                              RenderStats& stats) {
    if (target <= 0 || static_cast<size_t>(target) >= textures.size()) return false;
    Texture& t = textures[static_cast<size_t>(target)];
    if (!t.fbo) return false;
    // A recorded frame draws every view, so the record holds all the work a frame may have.
    if (!record && view.refreshFrames > 1 && t.drawnFrame >= 0 &&
        frameNumber - t.drawnFrame < view.refreshFrames)
        return false;
    // Noted just for views really drawn, as the refresh interval counts from here. With
    // refreshFrames 3 and a draw in frame 10, frames 11 and 12 are skipped and 13 draws; a
    // negative drawnFrame does not hold back the draw.
    t.drawnFrame = frameNumber;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    // The scissor rectangle would limit the clear below as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = view.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.sky) DrawSky(view.view, view.projection);
    if (record) {
        // Recorded apart from the cameras' pass.
        FrameRecord::View& v = record->views.emplace_back();
        v.viewProj = view.projection * view.view;
        v.eye = view.eye;
        v.width = t.width;
        v.height = t.height;
        v.background = view.background;
        v.refreshFrames = std::max(view.refreshFrames, 1);
        // Sends the lists of the two passes below to this view's entry. It is reset to null after
        // them, so that later passes do not record into it.
        recordView = &v;
    }
    DrawOpaque(view, DetailOf(view), stats);
    DrawTransparent(view, stats);
    recordView = nullptr;
    // Returns to framebuffer 0 at the screen's size, not to whatever was bound on entry. A caller
    // drawing into another target has to bind that again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    return true;
}

void Renderer::Impl::RefreshEffects(World& world) {
    // ParticleEffect keeps no registry of its own: take a snapshot of the world's effects, again
    // only when the scene's structure changed (activity is checked per frame below).
    if (effectsWorld == &world && world.structureVersion() == effectsVersion) return;
    // World and version are compared together, since two worlds may have the same version number.
    effectsWorld = &world;
    effectsVersion = world.structureVersion();
    effects.clear();
    world.VisitAll([&](Entity& e) {
        for (const Ref<ParticleEffect>& p : e.GetComponents<ParticleEffect>()) effects.push_back(p);
        return false;
    });
}

// Draws all live effects' particles as camera-facing quads in one instanced call. They blend in
// the order gathered, without sorting by depth.
void Renderer::Impl::DrawParticles(World& world, const Camera& camera, const Mat4& viewProj,
                                   RenderStats& stats) {
    RefreshEffects(world);
    particleData.clear();
    for (const Ref<ParticleEffect>& ref : effects) {
        const ParticleEffect* fx = ref.Get();
        // The snapshot may still list an effect that no longer resolves, so the reference is
        // checked in each frame.
        if (!fx || !fx->isActiveAndEnabled()) continue;
        const Color& from = fx->startColor;
        const Color& to = fx->endColor;
        for (const Particle& p : fx->particles()) {
            // Share of life spent, which blends start colour into end colour: age 1 of 4 gives
            // 0.25, so red going from 1 to 0 stands at 0.75. A lifetime of zero or less counts as
            // fully spent and avoids the division.
            const float life = p.lifetime > 0 ? Math::Clamp01(p.age / p.lifetime) : 1;
            particleData.insert(particleData.end(),
                                {p.position.x, p.position.y, p.position.z, p.size,
                                 from.r + (to.r - from.r) * life, from.g + (to.g - from.g) * life,
                                 from.b + (to.b - from.b) * life, from.a + (to.a - from.a) * life});
        }
    }
    // Eight floats per particle: position and size, then colour. The attribute pointers below
    // split them at byte 16.
    const size_t count = particleData.size() / 8;
    stats.particles += static_cast<int>(count);
    if (count == 0) return;
    glBindVertexArray(particleVao);
    // The upload also leaves particleBuffer bound, and glVertexAttribPointer ties the attributes
    // to the buffer bound at that moment.
    Upload(GL_ARRAY_BUFFER, particleBuffer, particleCapacity, count, 8 * sizeof(float), particleData.data());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(0));
    // A divisor of 1 advances the data once per particle instead of once per corner, so all four
    // corners of the strip share one record.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by solid things in front of them but write no depth, so they do not cut
    // holes in one another.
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

// Turns the collected gizmo shapes into one list of line segments and draws it in a single call,
// leaving the draw out when there are none.
void Renderer::Impl::DrawGizmos(World& world, const Mat4& viewProj) {
    if (!Gizmos::IsEnabled()) return;
    Gizmos::DrawWorld(world, gizmos);
    lineData.clear();
    for (const Gizmos::Call& c : gizmos.calls()) {
        switch (c.shape) {
            case Gizmos::Shape::Line:
                PushLine(lineData, c.a, c.b, c.color);
                break;
            case Gizmos::Shape::WireSphere: {
                constexpr int kSegments = 24;
                // Three circles about the centre, in the XY, XZ and YZ planes: 3 * 24 = 72
                // segments, or 144 vertices, per sphere.
                for (int axis = 0; axis < 3; ++axis)
                    for (int i = 0; i < kSegments; ++i) {
                        auto at = [&](int k) {
                            // Steps of 15 degrees. The last segment ends at k = 24, a full turn,
                            // which closes the circle.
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
                    // Indices count from the shape's own first vertex, so firstVertex is added.
                    // Scale applies before rotation, along the mesh's own axes, and the position
                    // comes last.
                    return c.a + c.rotation * (v.at(c.firstVertex + static_cast<size_t>(i)) * c.scale);
                };
                // Stops before an incomplete triangle: seven indices give two triangles and the
                // last index is ignored. An edge shared by two triangles is drawn twice.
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

}  // namespace ib
