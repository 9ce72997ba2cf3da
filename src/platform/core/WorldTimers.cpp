// The world's scheduled calls by operation name and its sequences.

#include "platform/core/World.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ib {
namespace {
// Slack in seconds added to the current time when testing due times, so that a sum rounded
// slightly below the due time does not push a call to the next frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// --- Scheduled calls ----------------------------------------------------------------------------

void World::ScheduleCall(Behaviour& owner, std::string_view op, double delay, double interval) {
    // The name is resolved here, so a wrong one throws to the caller at once instead of failing
    // when the call falls due.
    const OperationInfo* info = owner.type().FindOperation(op);
    if (!info) throw UnknownOperation(owner.TypeName() + " has no operation " + std::string(op));
    if (info->arg != OperationInfo::Arg::None)
        throw UnknownOperation(owner.TypeName() + "." + std::string(op) + " takes an argument");
    if (delay < 0) delay = 0;
    const double now = clock_.time;
    // The start time and the undelayed offset are kept beside the due time because RunTimers
    // computes later repeats from them.
    calls_.push_back(
        {Ref<Behaviour>(&owner), info, now, delay, interval, 0, DueTime(now, delay), ++callOrder_, -1});
}

// An empty `op` matches all of the owner's calls.
void World::CancelCalls(const Behaviour& owner, std::string_view op) {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    std::erase_if(calls_, [&](const ScheduledCall& c) {
        return c.owner == ref && (op.empty() || c.op->name == op);
    });
}

bool World::HasCalls(const Behaviour& owner, std::string_view op) const {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    for (const auto& c : calls_)
        if (c.owner == ref && (op.empty() || c.op->name == op)) return true;
    return false;
}

// Runs due calls one at a time, earliest first and, on equal due times, in the order they were
// scheduled. The list is searched afresh after each call because an operation may add or cancel
// entries.
void World::RunTimers() {
    const double now = clock_.time + kTimeEpsilon;
    // Calls scheduled by the calls of this pass wait for the next frame's: a 0-s call that schedules
    // itself again would otherwise never let the frame end.
    const uint64_t lastBeforePass = callOrder_;
    for (;;) {
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const ScheduledCall& c = calls_[i];
            if (c.due > now || c.lastFrame == clock_.frame || c.order > lastBeforePass) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.order < calls_[best].order))
                best = i;
        }
        if (best == calls_.size()) break;
        // A copy, since the entry may be erased below and the operation may change the list while
        // it runs.
        ScheduledCall call = calls_[best];
        // A repeating call is moved on before it runs, so the operation can cancel it. With delay
        // 1 and interval 0.5, the third repeat is placed 1 + 3 * 0.5 = 2.5 s after the start. If
        // that is already past, the same pass runs it again, so a long frame catches up on missed
        // repeats.
        if (call.interval > 0) {
            ScheduledCall& next = calls_[best];
            ++next.fired;  // from the start, so that float intervals do not add up their rounding
            next.due = DueTime(next.start, next.delay + static_cast<double>(next.fired) * next.interval);
        } else if (call.interval == 0) {
            calls_[best].lastFrame = clock_.frame;  // a zero interval runs once per frame
            calls_[best].due = clock_.time;
        } else {
            // A negative interval marks a one-off call. It leaves the list before running, so
            // HasCalls no longer reports it from inside its own operation.
            calls_.erase(calls_.begin() + static_cast<long>(best));
        }
        Behaviour* owner = call.owner.Get();
        if (!owner) continue;
        try {
            call.op->invoke(*owner, OperationArg{});
        } catch (...) {
            LogCurrentException(*owner, call.op->name.c_str());
        }
    }
}

// --- Sequences ----------------------------------------------------------------------------------

World::RunningSequence* World::FindSequence(uint64_t id) {
    for (auto& s : sequences_)
        if (s.id == id) return &s;
    return nullptr;
}

// A coroutine must not be destroyed while it is executing, so one that stops itself is only marked
// here; whoever resumed it calls Finish once control comes back.
void World::Stop(RunningSequence& s) {
    s.stopped = true;
    if (!s.running) Finish(s);
}

// Frees the coroutine but leaves the record in the list, so that loops over it keep their
// positions; RunSequences erases it after its pass. Clearing the handle makes a second call
// harmless.
void World::Finish(RunningSequence& s) {
    s.stopped = true;
    if (s.handle) s.handle.destroy();
    s.handle = {};
}

// Takes over the coroutine and runs it up to its first suspension before returning. An empty
// handle comes back if it was empty, refused or already over by then.
SequenceHandle World::StartSequence(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    if (!owner.alive() || !owner.entity_->activeInHierarchy_) {
        Log::Warn(owner.entity_->Path() + " " + owner.TypeName() + ": sequence not started, the entity is inactive");
        h.destroy();
        return {};
    }
    const uint64_t id = ++sequenceIds_;
    // The record is listed as running before the first resume, so that a stop from inside the body
    // finds it and merely marks it.
    sequences_.push_back({h, Ref<Behaviour>(&owner), id, false, true});
    h.resume();
    // The list may have grown (or been cleared around it) meanwhile: find the record again.
    RunningSequence* s = FindSequence(id);
    s->running = false;
    if (h.done() || s->stopped || !owner.alive() || !owner.entity_->activeInHierarchy_) {
        // The error lives in the coroutine's promise, so it is copied out before Finish destroys
        // that. Here it reaches the caller, whereas errors in later resumes are logged.
        std::exception_ptr error = h.promise().error;
        Finish(*s);
        if (error) std::rethrow_exception(error);
    }
    return {id};
}

void World::StopSequence(SequenceHandle handle) {
    if (RunningSequence* s = FindSequence(handle.id)) Stop(*s);
}

void World::StopSequences(const Behaviour& owner) {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    for (auto& s : sequences_)
        if (!s.stopped && s.owner == ref) Stop(s);
}

size_t World::runningSequenceCount() const {
    size_t n = 0;
    for (const auto& s : sequences_) n += s.stopped ? 0 : 1;
    return n;
}

// Resumes each sequence whose wait is over, at most once per pass. Records are reached by index,
// since user code may start sequences and so move the list's storage.
void World::RunSequences() {
    const int64_t frame = clock_.frame;
    const double now = clock_.time + kTimeEpsilon;
    const size_t n = sequences_.size();  // sequences started during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        if (sequences_[i].stopped) continue;
        Behaviour* owner = sequences_[i].owner.Get();
        Sequence::Handle h = sequences_[i].handle;
        if (!owner || !owner->entity_->activeInHierarchy_) {
            Finish(sequences_[i]);
            continue;
        }
        // The promise sits in the coroutine's own memory, so this reference survives growth of the
        // list.
        auto& p = h.promise();
        // A wait that is neither Seconds nor Until needs only a later frame than the one in the
        // promise.
        bool ready = p.frame < frame;
        if (ready && p.wait == Sequence::Wait::Seconds) ready = now >= p.until;
        if (ready && p.wait == Sequence::Wait::Until) {
            sequences_[i].running = true;  // the predicate may stop its own sequence
            try {
                // An empty predicate counts as not ready; one that throws ends the sequence.
                ready = p.predicate && p.predicate();
            } catch (...) {
                LogCurrentException(*owner, "sequence");
                sequences_[i].stopped = true;
            }
            sequences_[i].running = false;
            if (sequences_[i].stopped) {
                Finish(sequences_[i]);
                continue;
            }
        }
        if (!ready) continue;
        sequences_[i].running = true;
        h.resume();
        RunningSequence& s = sequences_[i];  // the list may have grown meanwhile
        s.running = false;
        if (h.done() || s.stopped) {
            // Read before Finish, which destroys the promise. It is logged only while the owner
            // still exists, as the log line names it.
            if (p.error) {
                try {
                    std::rethrow_exception(p.error);
                } catch (...) {
                    if (Behaviour* o = s.owner.Get()) LogCurrentException(*o, "sequence");
                }
            }
            Finish(s);
        }
    }
    // Erased only now, because removing records during the loop would shift the indices it uses.
    std::erase_if(sequences_, [](const RunningSequence& s) { return s.stopped && !s.handle; });
}

}  // namespace ib
