/*
 * Keeps pending calls in an unsorted list and, on each pass, repeatedly picks the earliest one due
 * and invokes it. The operation is resolved by name when scheduled, so a bad name fails there and
 * not when the call fires. Due times and the once-per-frame rule both read the shared clock.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace ib {

void Scheduler::Schedule(Behaviour& owner, std::string_view op, double delay, double interval) {
    const OperationInfo* info = owner.type().FindOperation(op);
    if (!info) throw UnknownOperation(owner.TypeName() + " has no operation " + std::string(op));
    if (info->arg != OperationInfo::Arg::None)
        throw UnknownOperation(owner.TypeName() + "." + std::string(op) + " takes an argument");
    if (delay < 0) delay = 0;
    const double now = clock_.time;
    // The increasing order number breaks ties between equal due times and tells Run which calls
    // were added during its pass.
    calls_.push_back(
        {Ref<Behaviour>(&owner), info, now, delay, interval, 0, DueTime(now, delay), ++order_, -1});
}

void Scheduler::Cancel(const Behaviour& owner, std::string_view op) {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    std::erase_if(calls_, [&](const Call& c) { return c.owner == ref && (op.empty() || c.op->name == op); });
}

bool Scheduler::Has(const Behaviour& owner, std::string_view op) const {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    for (const auto& c : calls_)
        if (c.owner == ref && (op.empty() || c.op->name == op)) return true;
    return false;
}

void Scheduler::DropDead() {
    std::erase_if(calls_, [](const Call& c) { return !c.owner; });
}

void Scheduler::Run() {
    // The small tolerance lets a call whose due time is a rounding error ahead of the clock still
    // run this frame.
    const double now = clock_.time + kTimeEpsilon;
    // Calls scheduled by the calls of this pass wait for the next frame's: a 0-s call that schedules
    // itself again would otherwise never let the frame end.
    const uint64_t lastBeforePass = order_;
    for (;;) {
        // The search restarts after each call because the invoked operation may add or cancel
        // entries, which makes old indexes useless.
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.due > now || c.lastFrame == clock_.frame || c.order > lastBeforePass) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.order < calls_[best].order))
                best = i;
        }
        if (best == calls_.size()) break;
        // A copy, since the entry may be erased below or moved when the operation changes the
        // list.
        Call call = calls_[best];
        if (call.interval > 0) {
            Call& next = calls_[best];
            ++next.fired;  // from the start, so that float intervals do not add up their rounding
            // With delay 1 and interval 0.5, the second repeat gets the offset 1 + 2 * 0.5 = 2 s
            // from the start.
            next.due = DueTime(next.start, next.delay + static_cast<double>(next.fired) * next.interval);
        } else if (call.interval == 0) {
            calls_[best].lastFrame = clock_.frame;  // a zero interval runs once per frame
            calls_[best].due = clock_.time;
        } else {
            calls_.erase(calls_.begin() + static_cast<long>(best));
        }
        Behaviour* owner = call.owner.Get();
        // The entry was already advanced or erased above, so skipping a dead owner cannot loop
        // forever. Its repeating calls stay listed until DropDead.
        if (!owner) continue;
        try {
            call.op->invoke(*owner, OperationArg{});
        } catch (...) {
            // An exception is logged against its owner, and the remaining due calls still run.
            World::LogCurrentException(*owner, call.op->name.c_str());
        }
    }
}

}  // namespace ib
