#pragma once
// Shows a model file (assets/models/NAME.glb) at its entity: the model's nodes become child
// entities, as a prefab's would, with their rest poses as local transforms, and each mesh part a
// MeshRenderer with the part's material. A scene names the file in the `model` field; the file is
// read once and shared by every entity that shows it. A file that cannot be read logs one error
// naming it and what is wrong, and shows nothing.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Model.h"

namespace ib {

class Entity;

class ModelRenderer : public Behaviour {
public:
    /// The model's file name in assets/models, or empty for none.
    std::string model;
    /// Whether the model's parts cast shadows from the scene's light.
    bool castShadows = true;

    void OnCreate() override;

    /// (Re)builds the node entities for `model` under this entity; what a previous build made is
    /// destroyed first. False, with the reason logged, when the file cannot be read.
    bool Build();
    /// The model shown, or null before a successful build.
    const Model* loaded() const { return loaded_.get(); }
    /// The entity made for node `node`, or null (no build, or no such node).
    Entity* NodeEntity(int node) const;
    /// Sets each node entity's local transform from `pose` (indexed by node, e.g. a sampled clip).
    void ApplyPose(std::span<const NodePose> pose);

    /// The MeshRenderer mesh name that draws part `part` of model file `file` ("arm.glb#0").
    static std::string PartMeshName(const std::string& file, int part);

private:
    std::shared_ptr<const Model> loaded_;
    std::vector<Ref<Entity>> nodes_;
};

}  // namespace ib
