// One model drawn alone into a render texture, for previews in the UI: its parts posed from the
// given node poses (skinned ones bent on the GPU), lit by a studio light of their own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ColorSpace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ModelView.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/SceneView.h"
#include "platform/render/Screen.h"

namespace ib {
namespace {

constexpr float kPreviewFov = 30;  // narrow, so the model shows with little perspective

// A key light from the front left above, and a soft sky: whatever lights the scene behind the UI.
SceneLighting StudioLight() {
    SceneLighting l;
    l.toLight = glm::normalize(Vec3(-0.5f, 0.8f, 0.6f));
    l.color = {1.1f, 1.05f, 1.0f};
    l.ambientSky = {0.32f, 0.36f, 0.44f};
    l.ambientGround = {0.14f, 0.12f, 0.10f};
    l.shadows = l.fog = false;
    return l;
}

// Each node's world matrix from `pose` (or the rest pose), parents before children.
void NodeWorlds(const Model& m, std::span<const NodePose> pose, const Mat4& placement,
                std::vector<Mat4>& out) {
    // Nodes that no root leads to keep this identity matrix, and the list ends up with one entry
    // per node, so callers may index it by node number.
    out.assign(m.nodes.size(), Mat4(1));
    // The fallback is per node: an empty pose gives the whole rest pose, and a pose shorter than
    // the node list moves only the nodes it covers.
    const auto local = [&](size_t i) {
        return i < pose.size() ? pose[i].Matrix() : m.nodes[i].rest.Matrix();
    };
    // Nodes may list a parent after themselves: walk down from each root.
    for (int root : m.roots) {
        // The stack holds nodes whose children are still to be placed. A child gets its matrix
        // before it is pushed, so a popped node's own matrix is already final.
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

// Built at the first request for a file name and found by that name afterwards. A miss overwrites
// previewWorld with the rest pose, so DrawModelView has to fill previewWorld after this call, not
// before it.
const Renderer::Impl::PreviewModel& Renderer::Impl::ResolvePreview(const Model& m, std::string_view file) {
    for (const PreviewModel& p : previewModels)
        if (p.file == file) return p;
    const std::string name(file);
    PreviewModel preview;
    preview.file = name;
    // Measured at rest and without a turn, so the framing stays the same whatever pose or turn is
    // drawn later.
    NodeWorlds(m, {}, Mat4(1), previewWorld);
    // The bounds start inside out so that the first vertex sets both ends.
    Vec3 lo(1e9f), hi(-1e9f);
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        const Model::Node& node = m.nodes[n];
        if (node.mesh < 0) continue;
        for (int p : m.meshes[static_cast<size_t>(node.mesh)].parts) {
            PreviewPart part;
            part.mesh = ResolveMesh(ModelRenderer::PartMeshName(name, p));
            const Material look = ModelRenderer::PartMaterial(m, name, p);
            part.texture = ResolveTexture(look.texture);
            part.node = static_cast<int>(n);
            // Bending needs both a skin on the node and skinned vertices in the part; otherwise -1
            // sends the part through the rigid program.
            part.skin = node.skin >= 0 && m.parts[static_cast<size_t>(p)].skinned ? node.skin : -1;
            // Only the base colour is converted; its alpha and the emissive colour are copied as
            // they are.
            const Vec3 linear = ColorSpace::ToLinear(look.color);  // as the programs take it
            const float colour[4] = {linear.r, linear.g, linear.b, look.color.a};
            const float glow[4] = {look.emissive.r, look.emissive.g, look.emissive.b, 0};
            std::memcpy(part.look.color, colour, sizeof colour);
            std::memcpy(part.look.emissive, glow, sizeof glow);
            part.look.surface[0] = look.metallic;
            part.look.surface[1] = look.roughness;
            preview.parts.push_back(part);
            // The vertices are placed by their node alone, without skin weights, so for skinned
            // parts the bounds are those of the node-placed mesh.
            for (const Mesh::Vertex& v : m.parts[static_cast<size_t>(p)].mesh.vertices) {
                const Vec3 at(previewWorld[n] * Vec4(v.position, 1));
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
        }
    }
    // Still inside out means there was no vertex at all: the bounds collapse to the origin and the
    // smallest radius below applies.
    if (lo.x > hi.x) lo = hi = Vec3(0);
    // The centre stays on the vertical axis the model is turned about, even when the model is
    // lopsided; otherwise it would swing out of the picture as it turns.
    preview.centre = Vec3(0, (lo.y + hi.y) * 0.5f, 0);
    // The widest reach from that axis along x or z. For bounds of x ±0.5, y 0 to 1.8 and z ±0.3,
    // across is 0.5, half is 0.9 and the radius is about 1.03.
    const float across = std::max({std::fabs(lo.x), std::fabs(hi.x), std::fabs(lo.z), std::fabs(hi.z)});
    const float half = (hi.y - lo.y) * 0.5f;
    // The lower limit keeps the eye's distance and the near plane above zero for a flat or empty
    // model.
    preview.radius = std::max(std::sqrt(across * across + half * half), 0.05f);
    previewModels.push_back(std::move(preview));
    return previewModels.back();
}

// Clears the target, poses the model, streams one instance per part, then draws the parts one by
// one under the studio light. The target must be a render texture: id 0, an unknown id or a
// texture without a framebuffer is ignored.
void Renderer::Impl::DrawModelView(const ModelView& view, int target, int screenWidth, int screenHeight,
                                   RenderStats& stats) {
    if (target <= 0 || static_cast<size_t>(target) >= textures.size()) return;
    const Texture& t = textures[static_cast<size_t>(target)];
    if (!t.fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    // A scissor box or a closed depth mask left by earlier drawing would also limit the clear
    // below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = view.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.model) {
        const Model& m = *view.model;
        const PreviewModel& preview = ResolvePreview(m, view.file);
        const Mat4 placement = glm::rotate(Mat4(1), view.turn * Math::Deg2Rad, Axis::Up);
        NodeWorlds(m, view.pose, placement, previewWorld);
        previewInstances.resize(preview.parts.size());
        for (size_t i = 0; i < preview.parts.size(); ++i) {
            GlInstance& inst = previewInstances[i];
            // The cached look brings the colours and the first surface values; the matrix and the
            // rim depend on this view and are written over it.
            inst = preview.parts[i].look;
            const Mat4& world = previewWorld[static_cast<size_t>(preview.parts[i].node)];
            std::memcpy(inst.model, &world[0][0], sizeof inst.model);
            // The rim is kept for models that have a skin; others draw without it.
            inst.surface[2] = m.skins.empty() ? 0.0f : Math::Clamp01(view.rim);
        }
        // Streamed with the frame's other instances.
        const size_t first = StreamInstances(previewInstances.data(), previewInstances.size());

        // From the front (+z) and a little above, far enough back for the whole sphere to fit.
        const float distance = preview.radius / std::sin(kPreviewFov * 0.5f * Math::Deg2Rad) * 1.04f;
        SceneView seen;
        seen.eye = preview.centre + glm::normalize(Vec3(0, 0.25f, 1)) * distance;
        seen.view = Math::LookAtView(seen.eye, preview.centre, Axis::Up);
        seen.projection =
            Math::Perspective(kPreviewFov, static_cast<float>(t.width) / static_cast<float>(t.height),
                              distance * 0.05f, distance * 3);
        // The studio light stands in for the scene's while the model draws.
        const SceneLighting sceneLight = lighting;
        World* const sceneWorld = lightingWorld;
        const bool sceneShadows = shadowsDrawn;
        lighting = StudioLight();
        lightingWorld = nullptr;
        shadowsDrawn = false;
        UseLit(seen);
        // Without blending, a part's alpha does not mix it with the background.
        glDisable(GL_BLEND);
        for (size_t i = 0; i < preview.parts.size(); ++i) {
            const PreviewPart& part = preview.parts[i];
            glBindTexture(GL_TEXTURE_2D, textures.at(static_cast<size_t>(part.texture)).id);
            size_t joints = 0;
            if (part.skin >= 0) {
                // The instance matrix applies the node's world transform again, so the palette is
                // taken relative to the node; without the inverse it would count twice.
                const Mat4& node = previewWorld[static_cast<size_t>(part.node)];
                m.skins[static_cast<size_t>(part.skin)].Palette(previewWorld, glm::inverse(node),
                                                                previewPalette);
                joints = std::min(previewPalette.size(), MeshRenderer::kMaxJoints);
            }
            // An empty palette falls back to the rigid program, which still places the part by its
            // node.
            if (joints > 0) {
                previewRows.clear();
                AppendJointRows(previewPalette.data(), joints, previewRows);
                litSkinned.Use();
                BindPaletteRows(previewRows.data(), joints);
                GlShader::Set(litSkinnedJoints, static_cast<int>(joints));
            } else {
                // Chosen anew for each rigid part, since the part before it may have left the
                // skinned program in use.
                lit.Use();
            }
            const GlMesh& mesh = *meshes.at(static_cast<size_t>(part.mesh));
            // Instances were streamed in part order, so first + i is the one holding this part's
            // matrix and look.
            mesh.DrawInstanced(instanceBuffer, first + i, 1);
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(mesh.triangleCount());
        }
        lit.Use();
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
