// One model drawn alone into a render texture, for previews in the UI: its parts posed from the
// given node poses (skinned ones bent on the GPU), lit by a studio light of their own.
#include <algorithm>
#include <cstring>

#include "platform/render/LightingPreset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ModelView.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"
#include "platform/render/Screen.h"

namespace ib {
namespace {

// The day preset's sun and sky from the front left, whatever lights the scene behind the UI.
SceneLighting StudioLight() {
    const LightingPreset& day = LightingPreset::All().front();
    SceneLighting l;
    l.toLight = glm::normalize(Vec3(-0.5f, 0.8f, 0.6f));
    l.color = day.sun;
    l.ambientSky = day.ambientSky;
    l.ambientGround = day.ambientGround;
    l.shadows = l.fog = false;
    return l;
}

// Each node's world matrix from `pose` (or the rest pose), parents before children.
void NodeWorlds(const Model& m, std::span<const NodePose> pose, const Mat4& placement,
                std::vector<Mat4>& out) {
    out.assign(m.nodes.size(), Mat4(1));
    const auto local = [&](size_t i) {
        return i < pose.size() ? pose[i].Matrix() : m.nodes[i].rest.Matrix();
    };
    // Nodes may list a parent after themselves: walk down from each root.
    for (int root : m.roots) {
        int stack[64];
        int depth = 0;
        out[static_cast<size_t>(root)] = placement * local(static_cast<size_t>(root));
        stack[depth++] = root;
        while (depth > 0) {
            const int n = stack[--depth];
            for (int c : m.nodes[static_cast<size_t>(n)].children) {
                out[static_cast<size_t>(c)] = out[static_cast<size_t>(n)] * local(static_cast<size_t>(c));
                if (depth < 64) stack[depth++] = c;
            }
        }
    }
}

}  // namespace

void Renderer::Impl::DrawModelView(const ModelView& view, int target, int screenWidth, int screenHeight,
                                   RenderStats& stats) {
    if (target <= 0 || static_cast<size_t>(target) >= textures.size()) return;
    const Texture& t = textures[static_cast<size_t>(target)];
    if (!t.fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = view.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.model) {
        const Model& m = *view.model;
        auto found = previewParts.find(m.file);
        if (found == previewParts.end()) {
            std::vector<PreviewPart> parts;
            for (size_t n = 0; n < m.nodes.size(); ++n) {
                const Model::Node& node = m.nodes[n];
                if (node.mesh < 0) continue;
                for (int p : m.meshes[static_cast<size_t>(node.mesh)].parts) {
                    PreviewPart part;
                    part.mesh = ResolveMesh(ModelRenderer::PartMeshName(m.file, p));
                    const Material look = ModelRenderer::PartMaterial(m, p, m.file);
                    part.texture = ResolveTexture(look.texture);
                    part.node = static_cast<int>(n);
                    part.skin = node.skin >= 0 && m.parts[static_cast<size_t>(p)].skinned ? node.skin : -1;
                    const float colour[4] = {look.color.r, look.color.g, look.color.b, look.color.a};
                    const float glow[4] = {look.emissive.r, look.emissive.g, look.emissive.b, 0};
                    std::memcpy(part.look.color, colour, sizeof colour);
                    std::memcpy(part.look.emissive, glow, sizeof glow);
                    part.look.surface[0] = look.metallic;
                    part.look.surface[1] = look.roughness;
                    parts.push_back(part);
                }
            }
            found = previewParts.emplace(m.file, std::move(parts)).first;
        }
        NodeWorlds(m, view.pose, view.placement, previewWorld);
        previewInstances.resize(found->second.size());
        for (size_t i = 0; i < found->second.size(); ++i) {
            GlInstance& inst = previewInstances[i];
            inst = found->second[i].look;
            const Mat4& world = previewWorld[static_cast<size_t>(found->second[i].node)];
            std::memcpy(inst.model, &world[0][0], sizeof inst.model);
            inst.surface[2] = m.skins.empty() ? 0.0f : Math::Clamp01(view.rim);
        }
        if (!previewBuffer) glGenBuffers(1, &previewBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, previewBuffer);
        if (previewInstances.size() > previewCapacity) {
            previewCapacity = std::max(previewInstances.size(), previewCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(previewCapacity * sizeof(GlInstance)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(previewInstances.size() * sizeof(GlInstance)),
                        previewInstances.data());

        // The studio light stands in for the scene's while the model draws.
        const SceneLighting sceneLight = lighting;
        World* const sceneWorld = lightingWorld;
        const bool sceneShadows = shadowsDrawn;
        lighting = StudioLight();
        lightingWorld = nullptr;
        shadowsDrawn = false;
        SceneView seen;
        seen.view = view.view;
        seen.projection = view.projection;
        seen.eye = view.eye;
        UseLit(seen);
        glDisable(GL_BLEND);
        for (size_t i = 0; i < found->second.size(); ++i) {
            const PreviewPart& part = found->second[i];
            glBindTexture(GL_TEXTURE_2D, textures.at(static_cast<size_t>(part.texture)).id);
            int joints = 0;
            if (part.skin >= 0) {
                const Mat4& node = previewWorld[static_cast<size_t>(part.node)];
                m.skins[static_cast<size_t>(part.skin)].Palette(previewWorld, glm::inverse(node),
                                                                previewPalette);
                joints = static_cast<int>(std::min(previewPalette.size(), MeshRenderer::kMaxJoints));
                if (joints > 0)
                    glUniformMatrix4fv(litSkin.joints, joints, GL_FALSE, &previewPalette[0][0][0]);
            }
            GlShader::Set(litSkin.count, joints);
            const GlMesh& mesh = *meshes.at(static_cast<size_t>(part.mesh));
            mesh.DrawInstanced(previewBuffer, i, 1);
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(mesh.triangleCount());
        }
        GlShader::Set(litSkin.count, 0);
        glBindVertexArray(0);
        lighting = sceneLight;
        lightingWorld = sceneWorld;
        shadowsDrawn = sceneShadows;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

void Renderer::DrawModel(const ModelView& view, int target) {
    impl_->DrawModelView(view, target, Screen::width(), Screen::height(), stats_);
}

}  // namespace ib
