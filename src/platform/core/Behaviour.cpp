/*
 * Turns changes to a behaviour's enabled and resting flags into calls on its world, and passes
 * scheduled calls and sequences to the world's scheduler and sequence runner with this behaviour
 * as their owner. The flags are stored even when the world cannot act on them yet.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/World.h"

namespace ib {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Entity& e = entity();
    // Past this point the hooks may run. enableCalled_ then keeps them paired, so OnEnable is not
    // requested twice without an OnDisable between.
    if (!e.world() || !alive() || !created_ || !e.activeInHierarchy()) return;
    if (on && !enableCalled_)
        e.world()->EnableBehaviour(*this);
    else if (!on && enableCalled_)
        e.world()->DisableBehaviour(*this);
}

void Behaviour::SetResting(bool resting) {
    if (resting_ == resting) return;
    resting_ = resting;
    World* w = alive() ? entity().world() : nullptr;
    if (!w || !enableCalled_) return;  // enabling lists it, or not, as it then is
    if (resting)
        w->UnlistBehaviour(*this);
    else
        w->ListBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && created_ && alive() && entity().activeInHierarchy();
}

void Behaviour::Schedule(std::string_view op, double delay) {
    world().scheduler().Schedule(*this, op, delay, -1);
}

void Behaviour::ScheduleRepeating(std::string_view op, double delay, double interval) {
    // Raising a negative interval to 0 keeps it distinct from the -1 that Schedule passes for a
    // single call.
    world().scheduler().Schedule(*this, op, delay, interval > 0 ? interval : 0);
}

void Behaviour::CancelScheduled() {
    world().scheduler().Cancel(*this);
}
void Behaviour::CancelScheduled(std::string_view op) {
    // An empty name cancels nothing; cancelling everything takes the overload without arguments.
    if (!op.empty()) world().scheduler().Cancel(*this, op);
}
bool Behaviour::IsScheduled(std::string_view op) const {
    return !op.empty() && world().scheduler().Has(*this, op);
}
bool Behaviour::IsScheduled() const {
    return world().scheduler().Has(*this);
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    return world().sequences().Start(*this, std::move(sequence));
}
void Behaviour::StopSequence(SequenceHandle handle) {
    world().sequences().Stop(handle);
}
void Behaviour::StopAllSequences() {
    world().sequences().StopAll(*this);
}

}  // namespace ib
