#pragma once
// The running sequences of a world's behaviours: starts them, resumes each in the frame its wait
// ends, and stops them with their owner. A sequence is never destroyed while its step or its
// predicate is on the stack: stopped then (by a sequence it started, say), it ends at its next wait.
// Main thread only; the world owns one.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace ib {

class Behaviour;
struct Clock;

class SequenceRunner {
public:
    explicit SequenceRunner(const Clock& clock) : clock_(clock) {}
    ~SequenceRunner() { Clear(); }
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    /// Runs the first step of `sequence` now; refused with a warning while `owner` is inactive. An
    /// exception from the first step is thrown on to the caller.
    SequenceHandle Start(Behaviour& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    /// Stops every sequence of `owner`.
    void StopAll(const Behaviour& owner);
    size_t runningCount() const;

    /// Resumes every sequence whose wait is over; one that throws (or whose predicate does) ends
    /// with one error line.
    void Run();
    /// Stops them all.
    void Clear();

private:
    struct Running {
        Sequence::Handle handle;
        Ref<Behaviour> owner;
        uint64_t id = 0;
        bool stopped = false;
        bool onStack = false;  // its step or its predicate runs: never destroyed then
    };
    Running* Find(uint64_t id);
    void Stop(Running& s);
    void Finish(Running& s);
    bool Ready(size_t i, Behaviour& owner);

    const Clock& clock_;
    std::vector<Running> sequences_;
    uint64_t ids_ = 0;
};

}  // namespace ib
