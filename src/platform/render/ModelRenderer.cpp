/*
 * Turns a loaded model into child entities and then moves them by the clips an animator shows.
 * Build makes one entity per node and fills the per-node lists, which share the model's node
 * index; the posing code relies on that match. A frame's pose takes two steps: PreparePose copies
 * the animator's layers, then FinishPose mixes the clips into buffers and writes them to the node
 * transforms. Skin palettes come last and on demand, since they are computed from where the joint
 * entities have ended up. The sampling helpers share the scratch buffers next_, mix_ and layer_,
 * so one model can evaluate just one pose at a time.
 */
#include "platform/render/ModelRenderer.h"

#include <algorithm>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelPoses.h"

namespace ib {
namespace {
// Runs once as this namespace-scope constant is initialised; the returned value is there only to
// give the lambda something to initialise.
const bool reflected = [] {
    Reflect<ModelRenderer>()
        .Asset("model", &ModelRenderer::model, "models")
        .Field("castShadows", &ModelRenderer::castShadows)
        .Field("rim", &ModelRenderer::rim);
    return true;
}();

// A clip by name (empty: none), or null.
const AnimationClip* ClipOf(const Model& m, std::string_view name) {
    // An empty name is never looked up, so a state without a clip cannot match a clip that has an
    // empty name in the file.
    return name.empty() ? nullptr : m.FindClip(name);
}

// Alpha is coverage, not light, so it passes through unconverted.
Color Display(const Color& linear) {
    return {ColorSpace::ToDisplay(linear.r), ColorSpace::ToDisplay(linear.g), ColorSpace::ToDisplay(linear.b),
            linear.a};
}

// Indexes m.parts unchecked: `part` must come from the model's own mesh groups, whose indices the
// loader has checked. A part without a material keeps the MeshRenderer's defaults.
MeshRenderer& AddPart(Entity& e, const Model& m, const std::string& file, int part, bool castShadows) {
    auto& r = e.AddComponent<MeshRenderer>();
    r.mesh = ModelRenderer::PartMeshName(file, part);
    if (m.parts[part].material >= 0) r.SetMaterial(ModelRenderer::PartMaterial(m, file, part));
    r.castShadows = castShadows;
    return r;
}
}  // namespace

Material ModelRenderer::PartMaterial(const Model& m, const std::string& file, int part) {
    // Callers may pass any number here: a part out of range is treated like one with no material
    // (-1) and gets a default Material.
    const bool known = part >= 0 && static_cast<size_t>(part) < m.parts.size();
    const int material = known ? m.parts[part].material : -1;
    if (material < 0) return {};
    const Model::Surface& s = m.materials[material];
    // The file's factors are linear light; the renderer's colours are display colours.
    Material look = s.material;
    look.color = Display(look.color);
    look.emissive = Display(look.emissive);
    look.metallic = s.metallic;
    look.roughness = s.roughness;
    // An embedded image takes precedence over a texture file name already in the surface's
    // material.
    if (s.image >= 0) look.texture = ImageTextureName(file, s.image);
    return look;
}

// This form, like PartMeshName's, is the one ModelLoader::SplitReference takes apart, so the two
// must change together.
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
    // Only nodes directly under this entity are destroyed here: deeper ones hang below them, and a
    // root that was moved to another parent is left alone.
    for (const Ref<Entity>& n : nodes_)
        if (Entity* e = n.Get(); e && world && e->parent() == &entity()) world->Destroy(*e);
    nodes_.clear();
    skinned_.clear();
    parts_.clear();
    // Dropped before loading, so after a failed build loaded_ is null and the posing methods
    // return early.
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
    // The lambda receives itself as `self` in order to recurse. It returns ownership of the
    // subtree, while the raw pointers kept in `built` stay valid because moving a unique_ptr does
    // not move the entity.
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
                // A mesh of one part is drawn by the node's own entity. With several, each part
                // gets a child, such as "Torso part 0" and "Torso part 1"; these children are not
                // in nodes_, so poses never address them and they just follow their node.
                Entity& holder =
                    parts.size() == 1
                        ? *e
                        : e->AddChild(std::make_unique<Entity>(n.name + " part " + std::to_string(k)));
                MeshRenderer& r = AddPart(holder, *m, model, parts[k], castShadows);
                // Shares ownership, so the part can still ask which clips the model has even after
                // this component drops it.
                r.clipSource = m;
                if (!m->skins.empty()) r.rim = Math::Clamp01(rim);
                partRenderers.push_back(&r);
                // Both are needed: the part must carry joint weights, and the node must name the
                // skin they index.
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
    // Filled in node order, not in the order of creation, so nodes_[i] belongs to m->nodes[i]. A
    // node that no root reaches keeps a null entry, which the users of the list skip.
    nodes_.reserve(built.size());
    for (Entity* e : built) nodes_.emplace_back(e);
    for (MeshRenderer* r : partRenderers) parts_.emplace_back(r);
    for (auto [renderer, node] : skinnedParts) {
        skinned_.push_back({Ref<MeshRenderer>(renderer), node, m->nodes[node].skin});
        renderer->paletteSource_ = Ref<ModelRenderer>(this);
    }
    palettesMade_ = false;
    // Every node starts as still; one channel in any clip is enough to clear it, whether or not
    // that clip is ever played.
    still_.assign(m->nodes.size(), 1);
    for (const AnimationClip& clip : m->clips)
        for (const AnimationClip::Channel& channel : clip.channels)
            if (channel.node >= 0 && static_cast<size_t>(channel.node) < still_.size())
                still_[channel.node] = 0;
    posed_ = false;
    world_.resize(m->nodes.size());
    pose_.resize(m->nodes.size());
    next_.resize(m->nodes.size());
    mix_.resize(m->nodes.size());
    layer_.resize(m->nodes.size());
    // The masks hold one flag per node of the old model, so they must be remade even if the
    // controller stays the same.
    maskedFor_ = nullptr;
    for (const Skin& skin : m->skins)
        if (skin.joints.size() > MeshRenderer::kMaxJoints)
            Log::Warn(entity().Path() + ": model " + model + ": skin \"" + skin.name + "\" has " +
                      std::to_string(skin.joints.size()) + " joints; the GPU bends with the first " +
                      std::to_string(MeshRenderer::kMaxJoints));
    // Set last, once the buffers and node lists fit the new model.
    loaded_ = std::move(m);
    return true;
}

void ModelRenderer::OnEnable() {
    // Clears a flag left over when the component was disabled between the pass and its
    // OnLateFrame; otherwise the next OnLateFrame would skip a pose that nobody made.
    posedByPass_ = false;
    if (World* w = entity().world()) ModelPoses::Of(*w).Add(*this);
}

void ModelRenderer::OnDisable() {
    // Uses GetService rather than ModelPoses::Of, so that disabling never adds a pass to a world
    // that has none.
    if (World* w = entity().world())
        if (ModelPoses* poses = w->GetService<ModelPoses>()) poses->Remove(*this);
}

void ModelRenderer::OnLateFrame() {
    // The flag lasts for one frame. A model the pass did not reach, for example one enabled after
    // it ran, is posed here instead.
    if (posedByPass_) {
        posedByPass_ = false;
    } else if (PreparePose()) {
        FinishPose();
    }
    // Cleared even when no pose was made, since other code may have moved the joint entities this
    // frame.
    palettesMade_ = false;
}

const Animator* ModelRenderer::FindAnimator() {
    // A miss is remembered as well, so a model without an animator does not search its parents
    // every frame.
    if (!animatorLooked_) {
        animatorLooked_ = true;
        animator_ = GetComponentInParent<Animator>();
    }
    return animator_.Get();
}

bool ModelRenderer::PreparePose() {
    // Cleared before the early returns, so that a FinishPose after a failed prepare does nothing
    // instead of replaying old layers.
    pending_ = false;
    if (!loaded_) return false;
    const Animator* animator = FindAnimator();
    if (!animator || !animator->isActiveAndEnabled() || animator->layerCount() == 0) return false;
    // The result can be ignored: the two cases in which PrepareLayers fails, no model and no
    // layers, were ruled out above.
    PrepareLayers(*animator);
    pending_ = true;
    return true;
}

void ModelRenderer::FinishPose() {
    if (!pending_) return;
    pending_ = false;
    // Without a clip the nodes go back to rest once, then stay for whoever else moves them.
    if (EvaluatePrepared(pose_) || posed_) {
        if (posed_)
            ApplyMoving(pose_);
        else
            ApplyPose(pose_);
    }
    posed_ = !pose_.empty();
    palettesMade_ = false;
}

void ModelRenderer::RefreshPalettes() {
    if (palettesMade_ || !loaded_) return;
    // Set before the work, so several skinned parts asking in one frame share a single
    // computation.
    palettesMade_ = true;
    if (skinned_.empty()) return;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Entity* e = nodes_[i].Get();
        // A node whose entity is gone counts as identity, which keeps world_ fully filled for the
        // skins that index it.
        world_[i] = e ? e->transform().LocalToWorld() : Mat4(1);
    }
    for (SkinnedPart& part : skinned_) {
        MeshRenderer* r = part.renderer.Get();
        if (!r) continue;
        // The palette is taken relative to the node drawing the part: its own matrix places it.
        loaded_->skins[part.skin].Palette(world_, glm::inverse(world_[part.node]), r->palette_);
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

namespace {
// Blends in place: w = 0 leaves `a` as it is, w = 1 makes it `b`.
void Lerp(NodePose& a, const NodePose& b, float w) {
    a.translation += (b.translation - a.translation) * w;
    a.rotation = Math::Slerp(a.rotation, b.rotation, w);
    a.scale += (b.scale - a.scale) * w;
}
}  // namespace

// Overwrites `out` completely, beginning from rest, so nodes a clip does not move have a defined
// pose. Uses mix_ as scratch, so `out` must not be mix_. A share whose clip is missing still
// counts, as the rest pose: with weights 0.75 found and 0.25 missing, the pose is a quarter rest
// and the result is 0.75.
float ModelRenderer::Mix(std::span<const AnimatorClipShare> shares, std::vector<NodePose>& out) {
    const Model& m = *loaded_;
    out.resize(m.nodes.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = m.nodes[i].rest;
    float total = 0, found = 0;
    for (const AnimatorClipShare& share : shares) {
        // Written as a negation so that a NaN weight is skipped too.
        if (!(share.weight > 0)) continue;
        const AnimationClip* clip = ClipOf(m, share.clip);
        if (clip) found += share.weight;
        if (total == 0) {
            // The phase is already wrapped (or held at the end), so the clip is sampled without looping.
            if (clip) ClipSampler::Sample(*clip, share.phase * clip->duration, false, out);
        } else {
            mix_.resize(out.size());
            for (size_t i = 0; i < out.size(); ++i) mix_[i] = m.nodes[i].rest;
            if (clip) ClipSampler::Sample(*clip, share.phase * clip->duration, false, mix_);
            // Each further share takes its part of the running sum, so all end at their own weights.
            const float w = share.weight / (total + share.weight);
            // With weights 0.5, 0.3 and 0.2, the second is blended at 0.3 / 0.8 = 0.375 and the
            // third at 0.2 / 1.0 = 0.2, which leaves the translations weighted 0.5, 0.3 and 0.2.
            // The weights need not add up to 1.
            for (size_t i = 0; i < out.size(); ++i) Lerp(out[i], mix_[i], w);
        }
        total += share.weight;
    }
    return total > 0 ? Math::Clamp01(found / total) : 0.0f;
}

bool ModelRenderer::SampleClips(const AnimatorPose& pose, std::vector<NodePose>& out) {
    if (!loaded_) return false;
    const bool a = Mix(pose.clips, out) > 0;
    if (!pose.fading) return a;
    const bool b = Mix(pose.nextClips, next_) > 0;
    // Neither side has a clip, so `out` already holds the rest pose and needs no blend.
    if (!a && !b) return false;
    const float w = Math::Clamp01(pose.blend);
    // If just one side has a clip, the other is the rest pose: a fade at 0.25 from a clip to
    // nothing shows 0.75 of the clip's movement.
    for (size_t i = 0; i < out.size(); ++i) Lerp(out[i], next_[i], w);
    return true;
}

// Unlike the first layer, an upper layer must not fade towards rest, as that would pull the pose
// below it to rest. A missing side lowers the returned strength instead: a clip fading to nothing
// at blend 0.25 leaves layer_ unmixed and returns 0.75, while two clips return 1.
float ModelRenderer::SampleLayer(const AnimatorPose& pose) {
    const float a = Mix(pose.clips, layer_) > 0 ? 1.0f : 0.0f;
    if (!pose.fading) return a;
    const float b = Mix(pose.nextClips, next_) > 0 ? 1.0f : 0.0f;
    const float w = Math::Clamp01(pose.blend);
    // Fading between a clip and nothing: the clip's pose, showing as much as the clip's side weighs.
    if (a == 0 && b > 0) layer_.swap(next_);
    if (a > 0 && b > 0)
        for (size_t i = 0; i < layer_.size(); ++i) Lerp(layer_[i], next_[i], w);
    return a * (1 - w) + b * w;
}

// Made once per controller and kept until another one is used or Build resets maskedFor_. Layer 0
// gets a row as well, so masks_ is indexed directly by layer; a layer that names no nodes covers
// them all.
void ModelRenderer::Masks(const AnimatorController& controller) {
    if (maskedFor_ == &controller) return;
    maskedFor_ = &controller;
    const Model& m = *loaded_;
    masks_.assign(controller.layers.size(), std::vector<char>(m.nodes.size(), 1));
    for (size_t l = 0; l < controller.layers.size(); ++l) {
        const auto& names = controller.layers[l].mask;
        if (names.empty()) continue;
        for (size_t n = 0; n < m.nodes.size(); ++n) {
            bool in = false;
            // A node is masked in when it or an ancestor is named (parents are checked by the loader).
            for (int k = static_cast<int>(n); k >= 0 && !in; k = m.nodes[static_cast<size_t>(k)].parent)
                in = std::find(names.begin(), names.end(), m.nodes[static_cast<size_t>(k)].name) !=
                     names.end();
            masks_[l][n] = in;
        }
    }
}

// Overwrites the layers stored by PreparePose, so it must not be called between PreparePose and
// FinishPose. It also reads the animator, so the rule of one thread at a time applies.
bool ModelRenderer::EvaluatePose(const Animator& animator, std::vector<NodePose>& out) {
    return PrepareLayers(animator) && EvaluatePrepared(out);
}

bool ModelRenderer::PrepareLayers(const Animator& animator) {
    // Zero until everything below is ready; EvaluatePrepared takes zero to mean there is nothing
    // to evaluate.
    preparedLayers_ = 0;
    preparedController_ = nullptr;
    if (!loaded_ || animator.layerCount() == 0) return false;
    // Only the first layer without a controller, as the further ones need its masks.
    preparedController_ = animator.controllerAsset();
    const int layers = preparedController_ ? animator.layerCount() : 1;
    if (layerPoses_.size() < static_cast<size_t>(layers)) layerPoses_.resize(static_cast<size_t>(layers));
    for (int l = 0; l < layers; ++l) layerPoses_[static_cast<size_t>(l)] = animator.Pose(l);
    if (preparedController_) Masks(*preparedController_);
    preparedLayers_ = layers;
    return true;
}

bool ModelRenderer::EvaluatePrepared(std::vector<NodePose>& out) {
    if (!loaded_ || preparedLayers_ == 0) return false;
    // Even when this returns false, `out` holds the rest pose, so the upper layers have a base to
    // build on.
    bool played = SampleClips(layerPoses_[0], out);
    if (!preparedController_) return played;
    const Model& m = *loaded_;
    for (int l = 1; l < preparedLayers_; ++l) {
        const AnimatorPose& pose = layerPoses_[static_cast<size_t>(l)];
        if (pose.clips.empty() && pose.nextClips.empty()) continue;  // an idle layer costs nothing
        // SampleLayer must run before the loop because it fills layer_. A layer weight of 0.8
        // halfway through a fade from nothing to a clip gives 0.8 * 0.5 = 0.4.
        const float w = Math::Clamp01(pose.layerWeight) * SampleLayer(pose);
        if (!(w > 0)) continue;
        played = true;
        const std::vector<char>& mask = masks_.at(static_cast<size_t>(l));
        for (size_t i = 0; i < out.size() && i < layer_.size(); ++i) {
            if (!mask[i]) continue;
            if (!pose.additive) {
                Lerp(out[i], layer_[i], w);
                continue;
            }
            const NodePose& rest = m.nodes[i].rest;
            // Only the difference from rest is added: rest at 1.0, layer at 1.2 and w = 0.5 move
            // the node by 0.1, wherever the layers below have put it.
            out[i].translation += (layer_[i].translation - rest.translation) * w;
            // inverse(rest) * layer is the turn from rest to the layer's pose; the slerp from
            // identity takes the fraction w of it. Multiplied on the right, it turns in the node's
            // own axes, and over a node at rest with w = 1 it gives exactly the layer's rotation.
            // Normalising stops rounding errors from building up over several layers.
            out[i].rotation = glm::normalize(
                out[i].rotation *
                Math::Slerp(Quat(1, 0, 0, 0), glm::inverse(rest.rotation) * layer_[i].rotation, w));
            out[i].scale += (layer_[i].scale - rest.scale) * w;
        }
    }
    return played;
}

// Each side of a crossfade is decided separately, so a state with a clip can fade into one that
// still swings procedurally.
AnimatorPose ModelRenderer::ProceduralShare(AnimatorPose pose, const Model* clips) {
    if (!clips) return pose;
    if (ClipOf(*clips, pose.clip)) pose.pose = {};
    if (ClipOf(*clips, pose.nextClip)) pose.nextPose = {};
    return pose;
}

// Skipping the still nodes is only right once they stand where they belong, at rest from Build or
// from an earlier ApplyPose.
void ModelRenderer::ApplyMoving(std::span<const NodePose> pose) {
    const size_t n = std::min({pose.size(), nodes_.size(), still_.size()});
    for (size_t i = 0; i < n; ++i)
        if (Entity* e = still_[i] ? nullptr : nodes_[i].Get())
            e->transform().SetLocalPose(pose[i].translation, pose[i].rotation, pose[i].scale);
}

void ModelRenderer::ApplyPose(std::span<const NodePose> pose) {
    // A pose shorter than the model moves just the first nodes and leaves the others where they
    // are.
    const size_t n = std::min(pose.size(), nodes_.size());
    for (size_t i = 0; i < n; ++i)
        if (Entity* e = nodes_[i].Get())
            e->transform().SetLocalPose(pose[i].translation, pose[i].rotation, pose[i].scale);
}

}  // namespace ib
