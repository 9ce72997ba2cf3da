#include "platform/core/Behaviour.h"

#include "platform/core/World.h"

namespace ib {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Entity& e = entity();
    if (!e.world() || !alive() || !created_ || !e.activeInHierarchy()) return;
    if (on && !enableCalled_)
        e.world()->EnableBehaviour(*this);
    else if (!on && enableCalled_)
        e.world()->DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && created_ && alive() && entity().activeInHierarchy();
}

void Behaviour::Schedule(std::string_view op, double delay) {
    world().ScheduleCall(*this, op, delay, -1);
}

void Behaviour::ScheduleRepeating(std::string_view op, double delay, double interval) {
    world().ScheduleCall(*this, op, delay, interval > 0 ? interval : 0);
}

void Behaviour::CancelScheduled() { world().CancelCalls(*this); }
void Behaviour::CancelScheduled(std::string_view op) {
    if (!op.empty()) world().CancelCalls(*this, op);
}
bool Behaviour::IsScheduled(std::string_view op) const { return !op.empty() && world().HasCalls(*this, op); }
bool Behaviour::IsScheduled() const { return world().HasCalls(*this); }

SequenceHandle Behaviour::StartSequence(Sequence sequence) { return world().StartSequence(*this, std::move(sequence)); }
void Behaviour::StopSequence(SequenceHandle handle) { world().StopSequence(handle); }
void Behaviour::StopAllSequences() { world().StopSequences(*this); }

}  // namespace ib
