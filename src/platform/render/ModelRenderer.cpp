#include "platform/render/ModelRenderer.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<ModelRenderer>()
        .Asset("model", &ModelRenderer::model, "models")
        .Field("castShadows", &ModelRenderer::castShadows)
        .Field("rim", &ModelRenderer::rim);
    return true;
}();

// A clip by name (empty: none), or null.
const AnimationClip* ClipOf(const Model& m, std::string_view name) {
    return name.empty() ? nullptr : m.FindClip(name);
}

Color Display(const Color& linear) {
    return {ColorSpace::ToDisplay(linear.r), ColorSpace::ToDisplay(linear.g), ColorSpace::ToDisplay(linear.b),
            linear.a};
}

MeshRenderer& AddPart(Entity& e, const Model& m, const std::string& file, int part, bool castShadows) {
    auto& r = e.AddComponent<MeshRenderer>();
    r.mesh = ModelRenderer::PartMeshName(file, part);
    if (m.parts[part].material >= 0) r.SetMaterial(ModelRenderer::PartMaterial(m, part));
    r.castShadows = castShadows;
    return r;
}
}  // namespace

Material ModelRenderer::PartMaterial(const Model& m, int part) {
    const int material = part >= 0 && static_cast<size_t>(part) < m.parts.size() ? m.parts[part].material : -1;
    if (material < 0) return {};
    const Model::Surface& s = m.materials[material];
    // The file's factors are linear light; the renderer's colours are display colours.
    Material look = s.material;
    look.color = Display(look.color);
    look.emissive = Display(look.emissive);
    look.metallic = s.metallic;
    look.roughness = s.roughness;
    if (s.image >= 0) look.texture = ImageTextureName(m.file, s.image);
    return look;
}

std::string ModelRenderer::ImageTextureName(const std::string& file, int image) {
    return file + "#image" + std::to_string(image);
}

std::string ModelRenderer::PartMeshName(const std::string& file, int part) {
    return file + "#" + std::to_string(part);
}

void ModelRenderer::OnCreate() {
    if (!model.empty()) Build();
}

bool ModelRenderer::Build() {
    World* world = entity().world();
    for (const Ref<Entity>& n : nodes_)
        if (Entity* e = n.Get(); e && world && e->parent() == &entity()) world->Destroy(*e);
    nodes_.clear();
    skinned_.clear();
    parts_.clear();
    loaded_.reset();
    if (model.empty()) return false;
    std::string error;
    std::shared_ptr<const Model> m = ModelLoader::Shared(model, error);
    if (!m) {
        Log::Error(entity().Path() + ": model " + error);
        return false;
    }
    // The tree is built offline, then taken into the world in one go per root (one activation pass).
    std::vector<Entity*> built(m->nodes.size(), nullptr);
    std::vector<std::pair<MeshRenderer*, int>> skinnedParts;  // renderer, node
    std::vector<MeshRenderer*> partRenderers;
    std::vector<std::unique_ptr<Entity>> roots;
    auto make = [&](auto& self, int node) -> std::unique_ptr<Entity> {
        const Model::Node& n = m->nodes[node];
        auto e = std::make_unique<Entity>(n.name);
        built[node] = e.get();
        e->transform().SetLocalPosition(n.rest.translation);
        e->transform().SetLocalRotation(n.rest.rotation);
        e->transform().SetLocalScale(n.rest.scale);
        if (n.mesh >= 0) {
            const auto& parts = m->meshes[n.mesh].parts;
            for (size_t k = 0; k < parts.size(); ++k) {
                Entity& holder =
                    parts.size() == 1
                        ? *e
                        : e->AddChild(std::make_unique<Entity>(n.name + " part " + std::to_string(k)));
                MeshRenderer& r = AddPart(holder, *m, model, parts[k], castShadows);
                r.clipSource = m;
                if (!m->skins.empty()) r.rim = Math::Clamp01(rim);
                partRenderers.push_back(&r);
                if (n.skin >= 0 && m->parts[parts[k]].skinned) skinnedParts.emplace_back(&r, node);
            }
        }
        for (int c : n.children) e->AddChild(self(self, c));
        return e;
    };
    for (int root : m->roots) roots.push_back(make(make, root));
    for (auto& root : roots) {
        if (world)
            world->Adopt(std::move(root), &entity());
        else
            entity().AddChild(std::move(root));
    }
    nodes_.reserve(built.size());
    for (Entity* e : built) nodes_.emplace_back(e);
    for (MeshRenderer* r : partRenderers) parts_.emplace_back(r);
    for (auto [renderer, node] : skinnedParts)
        skinned_.push_back({Ref<MeshRenderer>(renderer), node, m->nodes[node].skin});
    world_.resize(m->nodes.size());
    pose_.resize(m->nodes.size());
    next_.resize(m->nodes.size());
    for (const Skin& skin : m->skins)
        if (skin.joints.size() > MeshRenderer::kMaxJoints)
            Log::Warn(entity().Path() + ": model " + model + ": skin \"" + skin.name + "\" has " +
                      std::to_string(skin.joints.size()) + " joints; the GPU bends with the first " +
                      std::to_string(MeshRenderer::kMaxJoints));
    loaded_ = std::move(m);
    return true;
}

void ModelRenderer::OnLateFrame() {
    if (!loaded_) return;
    if (!animatorLooked_) {
        animatorLooked_ = true;
        animator_ = GetComponentInParent<Animator>();
    }
    const Animator* animator = animator_.Get();
    if (animator && animator->isActiveAndEnabled() && animator->layerCount() > 0) {
        // Without a clip the nodes go back to rest once, then stay for whoever else moves them.
        if (SampleClips(animator->Pose(0), pose_) || posed_) ApplyPose(pose_);
        posed_ = !pose_.empty();
    }
    if (skinned_.empty()) return;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Entity* e = nodes_[i].Get();
        world_[i] = e ? e->transform().LocalToWorld() : Mat4(1);
    }
    for (SkinnedPart& part : skinned_) {
        MeshRenderer* r = part.renderer.Get();
        if (!r) continue;
        // The palette is taken relative to the node drawing the part: its own matrix places it.
        loaded_->skins[part.skin].Palette(world_, glm::inverse(world_[part.node]), r->skinPalette);
    }
}

void ModelRenderer::Flash(double now) {
    for (const Ref<MeshRenderer>& ref : parts_)
        if (MeshRenderer* r = ref.Get()) r->Flash(now);
}

Entity* ModelRenderer::NodeEntity(int node) const {
    if (node < 0 || static_cast<size_t>(node) >= nodes_.size()) return nullptr;
    return nodes_[node].Get();
}

bool ModelRenderer::SampleClips(const AnimatorPose& pose, std::vector<NodePose>& out) {
    if (!loaded_) return false;
    const Model& m = *loaded_;
    const AnimationClip* a = ClipOf(m, pose.clip);
    const AnimationClip* b =
        pose.nextClip.empty() && pose.nextPose.empty() ? nullptr : ClipOf(m, pose.nextClip);
    out.resize(m.nodes.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = m.nodes[i].rest;
    if (!a && !b) return false;
    // The phase is already wrapped (or held at the end), so the clip is sampled without looping.
    if (a) ClipSampler::Sample(*a, pose.phase * a->duration, false, out);
    if (pose.nextClip.empty() && pose.nextPose.empty()) return true;
    next_.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) next_[i] = m.nodes[i].rest;
    if (b) ClipSampler::Sample(*b, pose.nextPhase * b->duration, false, next_);
    const float w = Math::Clamp01(pose.blend);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].translation += (next_[i].translation - out[i].translation) * w;
        out[i].rotation = Math::Slerp(out[i].rotation, next_[i].rotation, w);
        out[i].scale += (next_[i].scale - out[i].scale) * w;
    }
    return true;
}

AnimatorPose ModelRenderer::ProceduralShare(AnimatorPose pose, const Model* clips) {
    if (!clips) return pose;
    if (ClipOf(*clips, pose.clip)) pose.pose = {};
    if (ClipOf(*clips, pose.nextClip)) pose.nextPose = {};
    return pose;
}

void ModelRenderer::ApplyPose(std::span<const NodePose> pose) {
    const size_t n = std::min(pose.size(), nodes_.size());
    for (size_t i = 0; i < n; ++i)
        if (Entity* e = nodes_[i].Get()) {
            e->transform().SetLocalPosition(pose[i].translation);
            e->transform().SetLocalRotation(pose[i].rotation);
            e->transform().SetLocalScale(pose[i].scale);
        }
}

}  // namespace ib
