#pragma once
// Calls of a behaviour's named operations at a later game time, once or repeating: the timer pass
// of each frame runs every due call in due order. Main thread only; the world owns one.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace ib {

class Behaviour;
struct Clock;
struct OperationInfo;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `op` (registered with Reflect, no argument) of `owner` after `delay` [game seconds],
    /// then every `interval` > 0 (0: once per frame; < 0: once). Throws UnknownOperation.
    void Schedule(Behaviour& owner, std::string_view op, double delay, double interval);
    /// Cancels the calls of `owner` (of one operation, or all when `op` is empty).
    void Cancel(const Behaviour& owner, std::string_view op = {});
    bool Has(const Behaviour& owner, std::string_view op = {}) const;
    size_t count() const { return calls_.size(); }

    /// The timer pass: runs every call due now, in due order. A call scheduled by a call of this pass
    /// waits for the next frame's; a repeating call already due more than once catches up here.
    void Run();
    /// Forgets the calls whose owner was destroyed.
    void DropDead();
    void Clear() { calls_.clear(); }

private:
    struct Call {
        Ref<Behaviour> owner;
        const OperationInfo* op = nullptr;
        double start = 0;  // game time it was scheduled at
        double delay = 0;
        double interval = -1;  // < 0: once
        int64_t fired = 0;     // repeats so far
        double due = 0;
        uint64_t order = 0;
        int64_t lastFrame = -1;
    };
    const Clock& clock_;
    std::vector<Call> calls_;
    uint64_t order_ = 0;
};

}  // namespace ib
