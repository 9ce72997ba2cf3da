#pragma once
// The world's pose pass: every enabled ModelRenderer with an animator is posed once a frame, after
// the scheduled calls and sequences and before the behaviours' OnLateFrame, so that whatever reads
// a model's nodes late in the frame (an attachment, a camera) sees this frame's pose. A large crowd
// shares the work out over WorkerPool::Shared(): each model's clips are sampled and its nodes moved
// on some thread. A model alone on its animator reads it on that thread too; the animators of
// several models are read on the main thread first, since reading one fills its clip lists. A model
// inside another model's entity tree is posed after the rest, on the main thread, since the outer
// one's nodes reach into it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace ib {

class Animator;
class ModelRenderer;

class ModelPoses : public Service {
public:
    /// Below this many models with an animator, posing them on one thread is quicker than handing
    /// them out: with 100 soldiers, sharing made the whole frame slower (the wake-up of the helpers,
    /// and the nodes' memory then sitting in other cores' caches when the main thread next reads
    /// them). Still props, most of a level's models, do not count.
    static constexpr size_t kShareFrom = 128;

    /// The world's pass, added to it on first use.
    static ModelPoses& Of(World& world);

    void Add(ModelRenderer& model);
    void Remove(ModelRenderer& model);
    /// Models posed by the pass (enabled ones), in the order they were enabled.
    size_t size() const { return models_.size(); }
    /// Whether the last pass shared its models out over the pool's threads.
    bool lastShared() const { return lastShared_; }
    /// How many models the last pass left to read their animators on the pool's threads.
    size_t lastReadOnThreads() const { return lastReadOnThreads_; }
    /// The number of models from which a pass shares them out (kShareFrom unless changed).
    void SetShareFrom(size_t models) { shareFrom_ = models; }

    void BeforeLateFrame(World& world) override;
    void BeforeClear(World& world) override;

private:
    // After a change to the hierarchy: which models are nested, and which read an animator alone.
    void Regroup();

    std::vector<Ref<ModelRenderer>> models_;
    // This frame's models: prepared here and posed on any thread, prepared and posed on any thread,
    // and the nested ones (prepared here, posed here after the rest).
    std::vector<ModelRenderer*> prepared_, unprepared_, nested_;
    struct Reader {
        const Animator* animator;
        ModelRenderer* model;
    };
    std::vector<Reader> readers_;
    uint64_t hierarchySeen_ = UINT64_MAX;
    size_t shareFrom_ = kShareFrom;
    bool lastShared_ = false;
    size_t lastReadOnThreads_ = 0;
};

}  // namespace ib
