/*
 * Runs the coroutines started by behaviours: Start records one and takes its first step at once,
 * and Run gives each waiting one a further step when its wait is over. A record whose step or
 * predicate is on the stack is only flagged by Stop; otherwise its coroutine is destroyed at once.
 * Finished records keep their place with a null handle until the end of Run or until Clear, so
 * that a pass can walk the list by index.
 */
#include "platform/core/SequenceRunner.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ib {

SequenceRunner::Running* SequenceRunner::Find(uint64_t id) {
    for (auto& s : sequences_)
        if (s.id == id) return &s;
    return nullptr;
}

void SequenceRunner::Stop(Running& s) {
    s.stopped = true;
    if (!s.onStack) Finish(s);
}

void SequenceRunner::Finish(Running& s) {
    s.stopped = true;
    // The handle is nulled afterwards, so a second Finish on the same record destroys nothing.
    if (s.handle) s.handle.destroy();
    s.handle = {};
}

SequenceHandle SequenceRunner::Start(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    if (!owner.alive() || !owner.entity().activeInHierarchy()) {
        Log::Warn(owner.entity().Path() + " " + owner.TypeName() +
                  ": sequence not started, the entity is inactive");
        h.destroy();
        return {};
    }
    const uint64_t id = ++ids_;
    // Recorded with onStack set before the first resume, so that a Stop from inside that step only
    // flags the record.
    sequences_.push_back({h, Ref<Behaviour>(&owner), id, false, true});
    h.resume();
    // The list may have grown (or been cleared around it) meanwhile: find the record again.
    Running* s = Find(id);
    s->onStack = false;
    if (h.done() || s->stopped || !owner.alive() || !owner.entity().activeInHierarchy()) {
        // Copied out first, since Finish destroys the promise that holds it.
        std::exception_ptr error = h.promise().error;
        Finish(*s);
        if (error) std::rethrow_exception(error);
    }
    return {id};
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (Running* s = Find(handle.id)) Stop(*s);
}

void SequenceRunner::StopAll(const Behaviour& owner) {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    for (auto& s : sequences_)
        if (!s.stopped && s.owner == ref) Stop(s);
}

size_t SequenceRunner::runningCount() const {
    size_t n = 0;
    for (const auto& s : sequences_) n += s.stopped ? 0 : 1;
    return n;
}

void SequenceRunner::Clear() {
    // One on the stack (a scene loaded from inside a sequence's step) ends once it returns.
    for (auto& s : sequences_) Stop(s);
    // A record still on the stack keeps its handle and stays, because its caller looks it up again
    // after the step.
    std::erase_if(sequences_, [](const Running& s) { return !s.handle; });
}

bool SequenceRunner::Ready(size_t i, Behaviour& owner) {
    // The promise lives in the coroutine's own frame, so this reference holds when the predicate
    // starts a sequence and the vector grows; the record itself is indexed afresh.
    auto& p = sequences_[i].handle.promise();
    // A wait begun in frame 7 is first looked at in frame 8, even for WaitSeconds{0}.
    if (p.frame >= clock_.frame) return false;
    if (p.wait == Sequence::Wait::Seconds) return clock_.time + kTimeEpsilon >= p.until;
    if (p.wait != Sequence::Wait::Until) return true;
    bool ready = false;
    sequences_[i].onStack = true;  // the predicate may stop its own sequence, or start others
    try {
        ready = p.predicate && p.predicate();
    } catch (...) {
        World::LogCurrentException(owner, "sequence");
        sequences_[i].stopped = true;
    }
    sequences_[i].onStack = false;
    return ready && !sequences_[i].stopped;
}

void SequenceRunner::Run() {
    const size_t n = sequences_.size();  // sequences started during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (sequences_[i].stopped) continue;
        Behaviour* owner = sequences_[i].owner.Get();
        if (!owner || !owner->entity().activeInHierarchy()) {
            Finish(sequences_[i]);
            continue;
        }
        // Indices hold through the pass (starts only append); references may not, so index again.
        if (!Ready(i, *owner)) {
            if (sequences_[i].stopped) Finish(sequences_[i]);
            continue;
        }
        Sequence::Handle h = sequences_[i].handle;
        sequences_[i].onStack = true;
        h.resume();
        Running& s = sequences_[i];
        s.onStack = false;
        if (!h.done() && !s.stopped) continue;
        if (std::exception_ptr error = h.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                // The step may have destroyed the owner, so it is resolved again.
                if (Behaviour* o = s.owner.Get()) World::LogCurrentException(*o, "sequence");
            }
        }
        Finish(s);
    }
    std::erase_if(sequences_, [](const Running& s) { return s.stopped && !s.handle; });
}

}  // namespace ib
