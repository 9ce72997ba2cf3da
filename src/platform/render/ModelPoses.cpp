#include "platform/render/ModelPoses.h"

#include <algorithm>
#include <memory>

#include "platform/core/Entity.h"
#include "platform/core/WorkerPool.h"
#include "platform/core/World.h"
#include "platform/render/ModelRenderer.h"

namespace ib {
namespace {
// Models handed to a thread at a time: enough to cover the hand-out, few enough to even out.
constexpr size_t kGrain = 8;

bool InsideAnotherModel(const ModelRenderer& model) {
    for (const Entity* e = model.entity().parent(); e; e = e->parent())
        if (e->GetComponent<ModelRenderer>()) return true;
    return false;
}
}  // namespace

ModelPoses& ModelPoses::Of(World& world) {
    if (ModelPoses* p = world.GetService<ModelPoses>()) return *p;
    return world.AddService(std::make_unique<ModelPoses>());
}

void ModelPoses::Add(ModelRenderer& model) {
    if (model.inPass_) return;  // a flag, not a search: a level of many models enables them all at once
    model.inPass_ = true;
    models_.emplace_back(&model);
    hierarchySeen_ = UINT64_MAX;  // its place among the others is looked at again
}

void ModelPoses::Remove(ModelRenderer& model) {
    if (!model.inPass_) return;
    model.inPass_ = false;
    std::erase(models_, Ref<ModelRenderer>(&model));
}

void ModelPoses::BeforeClear(World&) {
    for (const Ref<ModelRenderer>& ref : models_)
        if (ModelRenderer* m = ref.Get()) m->inPass_ = false;
    models_.clear();
    shared_.clear();
    nested_.clear();
}

void ModelPoses::BeforeLateFrame(World& world) {
    const bool regroup = world.hierarchyVersion() != hierarchySeen_;
    hierarchySeen_ = world.hierarchyVersion();
    shared_.clear();
    nested_.clear();
    // One pass: a model gone without being disabled drops out as the others are prepared.
    size_t kept = 0;
    for (size_t i = 0; i < models_.size(); ++i) {
        ModelRenderer* found = models_[i].Get();
        if (!found) continue;
        if (kept != i) models_[kept] = models_[i];
        ++kept;
        ModelRenderer& m = *found;
        if (regroup) m.nested_ = InsideAnotherModel(m);
        m.posedByPass_ = true;
        if (!m.PreparePose()) continue;
        (m.nested_ ? nested_ : shared_).push_back(&m);
    }
    models_.resize(kept);
    WorkerPool& pool = WorkerPool::Shared();
    lastShared_ = shared_.size() >= shareFrom_ && pool.helpers() > 0;
    if (lastShared_) {
        pool.ParallelFor(shared_.size(), kGrain, [this](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) shared_[i]->FinishPose();
        });
    } else {
        for (ModelRenderer* m : shared_) m->FinishPose();
    }
    for (ModelRenderer* m : nested_) m->FinishPose();
}

}  // namespace ib
