#pragma once
// Draws a mesh at its entity's transform with a material. A composite model is an entity tree with
// a MeshRenderer on each part. Parts named "Body", "Head", "ArmL", "ArmR", "LegL", "LegR" under an
// entity with an Animator are swung by the animator's current pose when drawn (see ProceduralPose);
// the transforms themselves are never changed.
//
// Enabled renderers on active entities are kept in a registry, so the renderer never searches the
// scene.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace ib {

class Animator;
class Model;
class ModelRenderer;

class MeshRenderer : public Behaviour {
public:
    /// A procedural shape ("box", "sphere", "capsule", "cylinder", "cone", "plane") or a mesh file in
    /// assets/meshes. An unknown name draws a box and logs one warning.
    std::string mesh = "box";
    /// The material's fields, as scene files set them (see Material).
    Color color = Color::White();
    std::string texture;
    Color emissive = Color::Black();
    float metallic = 0;
    float roughness = 1;
    /// Strength of the light along its silhouette that lifts a character off the ground [0, 1].
    float rim = 0;
    /// Whether the mesh casts a shadow from the scene's light.
    bool castShadows = true;
    /// A skinned part's joint matrices (see Skin::Palette); empty for a rigid mesh. The ModelRenderer
    /// that poses the part makes them from where its joints are when they are first asked for after
    /// a frame's pose, so that a run which draws nothing (headless, or the part out of view) makes
    /// none. The GPU takes the first kMaxJoints; a skinned part is always drawn opaque.
    const std::vector<Mat4>& skinPalette() const;
    /// Whether the part is drawn bent by a skin (a ModelRenderer poses it).
    bool skinned() const;
    static constexpr size_t kMaxJoints = 48;
    /// The model this part belongs to (set by its ModelRenderer), or null: an animator state that
    /// plays one of the model's clips does not swing the part procedurally as well.
    std::shared_ptr<const Model> clipSource;

    void OnEnable() override;
    void OnDisable() override;

    /// The current material.
    Material material() const { return {color, texture, emissive, metallic, roughness}; }

    /// How long a hit flash glows [game seconds].
    static constexpr float kFlashSeconds = 0.12f;
    /// Starts a hit flash at game time `now`: the mesh glows white, fading out over kFlashSeconds.
    void Flash(double now) { flashStart_ = now; }
    /// The hit flash's strength at game time `now` [1 as it starts .. 0 once over, or before any].
    float FlashAmount(double now) const;
    /// Swaps the material (skins); the next frame draws with it.
    void SetMaterial(const Material& m);

    /// The enabled renderers on active entities, of every world, in the order they were enabled.
    /// Entries may read empty between a destroy and the end of its frame.
    static const std::vector<Ref<MeshRenderer>>& all();
    /// The animator whose pose moves this part, or null (found when the renderer is enabled).
    Animator* poseSource() const;

private:
    friend class Renderer;
    friend class ModelRenderer;
    // What the renderer resolved the names to, kept so names are looked up only when they change.
    struct Resolved {
        std::string mesh, texture;
        int meshId = -1, textureId = -1;
    };
    Resolved resolved_;
    Ref<Animator> poser_;
    Ref<ModelRenderer> paletteSource_;
    mutable std::vector<Mat4> palette_;
    double flashStart_ = -1e9;
};

}  // namespace ib
