#include "platform/render/ModelRenderer.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<ModelRenderer>()
        .Asset("model", &ModelRenderer::model, "models")
        .Field("castShadows", &ModelRenderer::castShadows);
    return true;
}();

void AddPart(Entity& e, const Model& m, const std::string& file, int part, bool castShadows) {
    auto& r = e.AddComponent<MeshRenderer>();
    r.mesh = ModelRenderer::PartMeshName(file, part);
    const int material = m.parts[part].material;
    if (material >= 0) r.SetMaterial(m.materials[material].material);
    r.castShadows = castShadows;
}
}  // namespace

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
            if (parts.size() == 1)
                AddPart(*e, *m, model, parts[0], castShadows);
            else
                for (size_t k = 0; k < parts.size(); ++k)
                    AddPart(e->AddChild(std::make_unique<Entity>(n.name + " part " + std::to_string(k))), *m,
                            model, parts[k], castShadows);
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
    loaded_ = std::move(m);
    return true;
}

Entity* ModelRenderer::NodeEntity(int node) const {
    if (node < 0 || static_cast<size_t>(node) >= nodes_.size()) return nullptr;
    return nodes_[node].Get();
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
