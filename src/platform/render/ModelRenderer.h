#pragma once
// Shows a model file (assets/models/NAME.glb) at its entity: the model's nodes become child
// entities, as a prefab's would, with their rest poses as local transforms, and each mesh part a
// MeshRenderer with the part's material. A scene names the file in the `model` field; the file is
// read once and shared by every entity that shows it. Skinned parts follow their joints' entities:
// move those (ApplyPose with a sampled clip) and the GPU bends the mesh. A file that cannot be read logs one
// error naming it and what is wrong, and shows nothing.
//
// With an Animator on its entity or above, each frame poses the nodes with the clips its states name
// (at the state's normalised time; a crossfade blends the two sampled poses; a blend state mixes its
// motions' clips by their weights). A state without a clip, or whose clip the model lacks, holds the
// rest pose and keeps its procedural pose instead. The animator's further layers go on top, each by
// its weight over the nodes of its mask: an override layer replaces the pose below, an additive one
// adds its clips' change from rest (a flinch over a walk); a layer whose state has no clip shows nothing.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Model.h"

namespace ib {

class Entity;
class MeshRenderer;

class ModelRenderer : public Behaviour {
public:
    /// The model's file name in assets/models, or empty for none.
    std::string model;
    /// Whether the model's parts cast shadows from the scene's light.
    bool castShadows = true;
    /// The rim light on the parts of a character (a model with a skin), so it stands out from the
    /// ground [0, 1]; models without a skin (props) get none.
    float rim = 0.5f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Poses the nodes by the animator's clips, unless the world's pose pass (ModelPoses) did so
    /// just before the late-frame behaviours; the skinned parts' palettes are made afresh when next
    /// asked for (see MeshRenderer::skinPalette).
    void OnLateFrame() override;
    /// Makes the skinned parts' palettes from where their joint entities are now, unless they were
    /// made since the last pose.
    void RefreshPalettes();

    /// (Re)builds the node entities for `model` under this entity; what a previous build made is
    /// destroyed first. False, with the reason logged, when the file cannot be read.
    bool Build();
    /// Starts a hit flash on every part (see MeshRenderer::Flash) at game time `now`.
    void Flash(double now);
    /// The model shown, or null before a successful build.
    const Model* loaded() const { return loaded_.get(); }
    /// The entity made for node `node`, or null (no build, or no such node).
    Entity* NodeEntity(int node) const;
    /// Sets each node entity's local transform from `pose` (indexed by node, e.g. a sampled clip).
    void ApplyPose(std::span<const NodePose> pose);
    /// Samples the clips `pose` names (at their phases, blended by the crossfade) from the rest pose
    /// into `out` (indexed by node; sized to the model). False when the model has neither clip.
    bool SampleClips(const AnimatorPose& pose, std::vector<NodePose>& out);
    /// Every layer of `animator` into `out` (indexed by node): the first as SampleClips, each further
    /// one on top by its weight and mask. False when no layer played a clip of the model.
    bool EvaluatePose(const Animator& animator, std::vector<NodePose>& out);

    /// The pose pass, in two halves. PreparePose, on the main thread, reads what the animator
    /// shows this frame; true when there is a pose to make. FinishPose samples the clips and moves
    /// the nodes: it touches nothing outside this model's own nodes and buffers, so different
    /// models' may run at once on different threads (not one nested inside another's nodes).
    bool PreparePose();
    void FinishPose();
    /// `pose` with the procedural poses dropped of the states whose clips `clips` plays (null: none).
    static AnimatorPose ProceduralShare(AnimatorPose pose, const Model* clips);

    /// The material part `part` of `m` (loaded as `file`) is drawn with, as a MeshRenderer holds it:
    /// display colours (the file's factors are linear), metallic, roughness, the embedded image's
    /// texture name.
    static Material PartMaterial(const Model& m, const std::string& file, int part);
    /// The MeshRenderer mesh name that draws part `part` of model file `file` ("arm.glb#0").
    static std::string PartMeshName(const std::string& file, int part);
    /// The MeshRenderer texture name that shows image `image` embedded in `file` ("arm.glb#image0").
    static std::string ImageTextureName(const std::string& file, int image);

private:
    // A part drawn with a skin: its renderer, the node that draws it, and the skin.
    struct SkinnedPart {
        Ref<MeshRenderer> renderer;
        int node = 0, skin = 0;
    };

    std::shared_ptr<const Model> loaded_;
    std::vector<Ref<Entity>> nodes_;
    std::vector<SkinnedPart> skinned_;
    std::vector<Ref<MeshRenderer>> parts_;
    std::vector<Mat4> world_;    // per node, refreshed with the palettes
    bool palettesMade_ = false;  // since the last pose
    // Clip playback: the animator found on first use, and buffers sized at build (no per-frame allocation).
    Ref<Animator> animator_;
    bool animatorLooked_ = false;
    bool posed_ = false;  // the last frame moved the nodes
    // Per node: no clip of the model moves it. Such a node keeps the rest pose it was built with (or
    // was given at the first pose), so later frames leave it alone: a node not touched is a memory
    // read saved per model a frame, and whoever moves it keeps it where they put it.
    std::vector<char> still_;
    std::vector<NodePose> pose_, next_, mix_, layer_;
    // Per animator layer, per node: whether the layer's mask covers the node (made on first use).
    const AnimatorController* maskedFor_ = nullptr;
    std::vector<std::vector<char>> masks_;

    // The clips `shares` names, mixed by their weights, over the rest pose into `out`; the share of
    // weight that found a clip of the model.
    float Mix(std::span<const AnimatorClipShare> shares, std::vector<NodePose>& out);
    // One upper layer's pose into layer_; how much of it shows [0, 1] before the layer's weight.
    float SampleLayer(const AnimatorPose& pose);
    void Masks(const AnimatorController& controller);
    // ApplyPose, skipping the still nodes.
    void ApplyMoving(std::span<const NodePose> pose);
    // The animator that drives the model (looked up on first use), or null.
    const Animator* FindAnimator();
    // What the animator shows, one pose per layer (the animator's clip lists are filled as they are
    // read, so only one thread at a time reads an animator); the clips are then sampled from these.
    bool PrepareLayers(const Animator& animator);
    bool EvaluatePrepared(std::vector<NodePose>& out);
    std::vector<AnimatorPose> layerPoses_;
    int preparedLayers_ = 0;
    const AnimatorController* preparedController_ = nullptr;
    bool pending_ = false;      // prepared, not finished
    bool posedByPass_ = false;  // the pose pass posed it since the last OnLateFrame
    friend class ModelPoses;
    bool nested_ = false;        // inside another model's entity tree (set by the pass)
    bool soleAnimator_ = false;  // no other model of the pass reads its animator (set by the pass)
    bool inPass_ = false;        // listed by the world's ModelPoses
};

}  // namespace ib
