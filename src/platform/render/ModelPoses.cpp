#include "platform/render/ModelPoses.h"

#include <algorithm>
#include <functional>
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
    hierarchySeen_ = UINT64_MAX;  // the animators' readers are counted again
}

void ModelPoses::BeforeClear(World&) {
    for (const Ref<ModelRenderer>& ref : models_)
        if (ModelRenderer* m = ref.Get()) m->inPass_ = false;
    models_.clear();
    prepared_.clear();
    unprepared_.clear();
    nested_.clear();
    readers_.clear();
}

void ModelPoses::Regroup() {
    readers_.clear();
    for (const Ref<ModelRenderer>& ref : models_) {
        ModelRenderer* m = ref.Get();
        if (!m) continue;
        m->nested_ = InsideAnotherModel(*m);
        m->soleAnimator_ = false;
        if (const Animator* a = m->FindAnimator()) readers_.push_back({a, m});
    }
    // The models of one animator side by side: a run of one reads its animator alone.
    std::sort(readers_.begin(), readers_.end(), [](const Reader& a, const Reader& b) {
        return std::less<const Animator*>()(a.animator, b.animator);
    });
    for (size_t i = 0; i < readers_.size(); ++i) {
        const bool alone = (i == 0 || readers_[i - 1].animator != readers_[i].animator) &&
                           (i + 1 == readers_.size() || readers_[i + 1].animator != readers_[i].animator);
        readers_[i].model->soleAnimator_ = alone;
    }
}

void ModelPoses::BeforeLateFrame(World& world) {
    if (world.hierarchyVersion() != hierarchySeen_) {
        hierarchySeen_ = world.hierarchyVersion();
        Regroup();
    }
    prepared_.clear();
    unprepared_.clear();
    nested_.clear();
    WorkerPool& pool = WorkerPool::Shared();
    // Counted among the models with an animator: still props (most of a level's models) pose nothing.
    lastShared_ = readers_.size() >= shareFrom_ && pool.helpers() > 0;
    // One pass: a model gone without being disabled drops out as the others are prepared. When the
    // pass is shared, a model alone on its animator is prepared on its thread, the rest here.
    size_t kept = 0;
    for (size_t i = 0; i < models_.size(); ++i) {
        ModelRenderer* found = models_[i].Get();
        if (!found) continue;
        if (kept != i) models_[kept] = models_[i];
        ++kept;
        ModelRenderer& m = *found;
        m.posedByPass_ = true;
        if (lastShared_ && m.soleAnimator_ && !m.nested_) {
            unprepared_.push_back(&m);
            continue;
        }
        if (!m.PreparePose()) continue;
        (m.nested_ ? nested_ : prepared_).push_back(&m);
    }
    models_.resize(kept);
    lastReadOnThreads_ = unprepared_.size();
    if (lastShared_) {
        pool.ParallelFor(prepared_.size() + unprepared_.size(), kGrain, [this](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                if (i < prepared_.size()) {
                    prepared_[i]->FinishPose();
                } else if (ModelRenderer* m = unprepared_[i - prepared_.size()]; m->PreparePose()) {
                    m->FinishPose();
                }
            }
        });
    } else {
        for (ModelRenderer* m : prepared_) m->FinishPose();
    }
    for (ModelRenderer* m : nested_) m->FinishPose();
}

}  // namespace ib
