#pragma once
// A component with an enabled flag and the lifecycle hooks. The engine calls only the per-frame hooks
// a type overrides (see Hooks.h); keep overrides public.
//
// Order: OnCreate (once, at load when active in the hierarchy, else at first activation), OnEnable,
// OnStart (once, before the first frame), then each frame OnPhysicsStep (per fixed step), trigger
// and collision hooks, OnFrame, scheduled calls and sequences, OnLateFrame; OnDisable when disabled
// or deactivated; OnDestroy at the end of the frame it was destroyed in.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace ib {

class Collider;
struct Collision;
class Gizmos;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Enables or disables: OnEnable/OnDisable run when the entity is active in the hierarchy.
    /// Disabling stops only the frame hooks; scheduled calls and sequences go on.
    void SetEnabled(bool on);
    /// Enabled, on an entity active in the hierarchy, and created.
    bool isActiveAndEnabled() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnDrawGizmos(Gizmos& gizmos) {}

    /// Calls operation `op` (registered with Reflect) after `delay` [game seconds, >= 0]. A 0-s delay
    /// runs in this frame's timer pass, even at time scale 0; scheduled from inside the timer pass
    /// (by a scheduled call), it runs in the next frame's. Throws UnknownOperation.
    void Schedule(std::string_view op, double delay);
    /// Calls `op` after `delay`, then every `interval` [game seconds, > 0].
    void ScheduleRepeating(std::string_view op, double delay, double interval);
    /// Cancels every scheduled call of this behaviour.
    void CancelScheduled();
    /// Cancels the scheduled calls of one operation.
    void CancelScheduled(std::string_view op);
    bool IsScheduled(std::string_view op) const;
    bool IsScheduled() const;

    /// Starts a sequence owned by this behaviour; its first step runs inside this call. Refused with
    /// a warning while the entity is inactive. Sequences stop when the entity deactivates or dies; a
    /// sequence stopped while it runs (by a sequence it started, say) runs on to its next wait.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    /// Whether the per-frame passes leave this behaviour out for now (see SetResting).
    bool resting() const { return resting_; }

protected:
    /// Takes this behaviour out of the per-frame passes (OnFrame, OnLateFrame, OnPhysicsStep) while
    /// it has nothing to do, a stopped effect with nothing left on screen say, or puts it back in.
    /// It stays enabled, and enabling it (or its entity) again does not wake it; only this does. A
    /// crowd of idle behaviours then costs a frame nothing.
    void SetResting(bool resting);

private:
    friend class World;
    friend class Entity;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool pendingStart_ = false;
    bool resting_ = false;
    uint32_t hooks_ = 0;
    uint32_t listed_ = 0;  // the hook bits of the world's per-frame lists that hold this behaviour
    uint64_t order_ = 0;   // when it was created: the per-frame lists run in this order
};

}  // namespace ib
