#pragma once
// The running game: the entity tree and its lifecycle, game time and the frame. The scheduled calls
// (Scheduler), the sequences (SequenceRunner), the lookups (EntityLookup) and the services
// (ServiceRegistry) are parts it owns and drives. Main thread only. The most recently created live
// world is World::Current().

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/EntityLookup.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/core/Time.h"

namespace ib {

class SettingsStore;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The most recently created world still alive (whatever order worlds die in); throws
    /// std::logic_error when there is none.
    static World& Current();
    static World* TryCurrent();

    // --- Entities -------------------------------------------------------------------------------
    /// A new empty entity (under `parent`, or at the scene root), active.
    Entity& CreateEntity(std::string name, Entity* parent = nullptr);
    /// Takes a tree built offline (a parsed scene or prefab) into the world: ids are issued and,
    /// where the tree is active, OnCreate/OnEnable run depth-first.
    Entity& Adopt(std::unique_ptr<Entity> root, Entity* parent = nullptr);
    /// Takes several trees at once, as a scene load does: every entity gets its id, then
    /// `beforeActivation` runs (to set references between them), then the lifecycle walks them in order.
    void AdoptAll(std::vector<std::unique_ptr<Entity>> roots, Entity* parent,
                  const std::function<void()>& beforeActivation);
    /// Destroys an entity and its subtree: every Ref to them reads empty at once, their scheduled
    /// calls and sequences stop; OnDisable/OnDestroy and freeing happen at the end of the frame.
    /// With `delay` [game seconds] > 0 all of that happens once the delay has passed.
    void Destroy(Entity& entity, double delay = 0);
    void Destroy(Component& component);
    /// Destroys every entity now (scene unload): all Refs read empty, teardown hooks run.
    void Clear();

    /// Root entities in order.
    std::vector<Entity*> roots() const;
    size_t rootCount() const { return roots_.size(); }

    // --- Lookups (see EntityLookup) ----------------------------------------------------------
    const EntityLookup& lookup() const { return lookup_; }
    Ref<Entity> Find(std::string_view nameOrPath) const { return lookup_.Find(nameOrPath); }
    Ref<Entity> FindWithTag(std::string_view tag) const { return lookup_.FindWithTag(tag); }
    std::vector<Ref<Entity>> FindAllWithTag(std::string_view tag) const {
        return lookup_.FindAllWithTag(tag);
    }
    template <class T>
    Ref<T> FindFirst() const {
        return lookup_.FindFirst<T>();
    }
    template <class T>
    std::vector<Ref<T>> FindAll() const {
        return lookup_.FindAll<T>();
    }
    void VisitActive(const std::function<bool(Entity&)>& visit) const { lookup_.VisitActive(visit); }
    void VisitAll(const std::function<bool(Entity&)>& visit) const { lookup_.VisitAll(visit); }

    // --- Time and frames ----------------------------------------------------------------------
    /// Runs one frame of `realDt` real seconds: starts → fixed steps → OnFrame → scheduled calls and
    /// sequences → OnLateFrame → deferred destroys → end of frame → render.
    /// Fixed steps: as many OnPhysicsStep passes of `clock().fixedDelta` game seconds as game time
    /// allows, at most 50 per frame. A frame further behind than that (a long hitch, a debugger stop)
    /// drops the rest of its backlog with a debug line, so that `fixedTime` stays within one step of
    /// `time` and the simulation does not race to catch up over the following frames.
    void Step(double realDt);
    const Clock& clock() const { return clock_; }
    Clock& clock() { return clock_; }
    void SetTimeScale(float scale) { clock_.timeScale = scale > 0 ? scale : 0; }

    // --- Services (see ServiceRegistry) -------------------------------------------------------
    template <class S>
    S& AddService(std::unique_ptr<S> service) {
        return services_.Add(std::move(service));
    }
    template <class S>
    S* GetService() const {
        return services_.Get<S>();
    }
    /// The settings store (in memory until the app gives it a file-backed one).
    SettingsStore& store() const { return *store_; }
    void SetStore(std::shared_ptr<SettingsStore> store);

    // --- Callback boundary --------------------------------------------------------------------
    /// Runs `fn`; an exception (of any type) is logged as one error line naming the entity path,
    /// the component and `hook`, and swallowed.
    template <class F>
    void Guard(const Component& component, const char* hook, F&& fn) {
        try {
            fn();
        } catch (...) {
            LogCurrentException(component, hook);
        }
    }
    static void LogCallbackError(const Component& component, const char* hook, const char* what);
    /// Logs the exception being handled (inside a catch block) as LogCallbackError does.
    static void LogCurrentException(const Component& component, const char* hook);

    // --- Scheduled calls and sequences (used through Behaviour) --------------------------------
    Scheduler& scheduler() { return scheduler_; }
    SequenceRunner& sequences() { return sequences_; }
    size_t runningSequenceCount() const { return sequences_.runningCount(); }
    size_t scheduledCallCount() const { return scheduler_.count(); }

    /// A hash of the simulation state: every live entity's path, active flag and pose (quantised to
    /// 1e-4), in hierarchy order, and game time. Equal runs give equal hashes.
    uint64_t StateHash() const;

    /// Number of live entities (for tests and dumps; walks the whole tree).
    size_t entityCount() const;
    /// Changes whenever the scene's structure does: an entity created, adopted, destroyed,
    /// (de)activated or moved to another parent, a component added or destroyed. A cache of the
    /// scene compares it instead of walking the tree every frame.
    uint64_t structureVersion() const { return structureVersion_; }
    /// The same, but not changed by (de)activation: a cache of what the tree holds, whatever is
    /// switched on (a level's enemies, say), is not taken again at every punch that shows a hit box.
    uint64_t hierarchyVersion() const { return structureVersion_ - activationChanges_; }
    /// How many behaviours the frame pass looks at: those switched on since the last pass began (for
    /// tests and benches; a switched-off one drops out as the next pass begins).
    size_t frameHookListLength() const { return frameList_.items.size() + frameList_.pending.size(); }

private:
    friend class Entity;
    friend class Behaviour;

    struct DelayedDestroy {
        Ref<Entity> entity;
        double due = 0;
    };

    // Lifecycle.
    void Register(Entity& e);
    void OnAttached(Entity& e, Behaviour& b);
    void RefreshActive(Entity& e);
    void MarkActive(Entity& e, bool parentActive, std::vector<Entity*>& changed);
    void Activate(Entity& e, std::vector<Component*>& comps);
    void Deactivate(Entity& e, std::vector<Component*>& comps);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void CreateBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    void RevokeTree(Entity& e);
    void Teardown(Entity& e);
    void TeardownComponent(Entity& e, Component& c);
    void FlushDestroys();
    void RunStarts();
    // A per-frame hook's list: the behaviours that may run it (switched on, on active entities), in
    // the order they were created, so that pooled copies lying switched off cost a frame nothing.
    // One switched on waits in `pending` until the list next takes it in (before a pass, or right
    // after the hook that switched it on); one switched off stays until the next pass begins.
    struct HookList {
        explicit HookList(uint32_t hookBit) : bit(hookBit) {}
        uint32_t bit;
        std::vector<Behaviour*> items, pending;
        bool sweep = false;  // an item was switched off since the last pass
        // Created behaviours with the hook: the lists keep room for all of them, so that switching
        // pooled copies on in play never grows a list.
        size_t members = 0;
        void Clear() {
            items.clear();
            pending.clear();
            sweep = false;
            members = 0;
        }
    };
    void CountMember(Behaviour& b, bool created);
    void ListBehaviour(Behaviour& b);
    void UnlistBehaviour(Behaviour& b);
    static void SweepList(HookList& list);
    static void MergePending(HookList& list);
    void RunHook(HookList& list, void (Behaviour::*hook)(), const char* name);
    void Compact();

    std::vector<std::unique_ptr<Entity>> roots_;
    EntityLookup lookup_{roots_};
    Clock clock_;
    Scheduler scheduler_{clock_};
    SequenceRunner sequences_{clock_};
    HookList frameList_{kHookFrame}, lateList_{kHookLateFrame}, physicsList_{kHookPhysicsStep};
    std::vector<Behaviour*> pendingStarts_;
    uint64_t nextOrder_ = 0;
    bool listsDirty_ = false;
    std::vector<Entity*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    ServiceRegistry services_;
    std::shared_ptr<SettingsStore> store_;
    bool inFrame_ = false;
    std::vector<Behaviour*> startScratch_;
    // Scratch lists of RefreshActive, one pair per nesting level (a hook may switch another entity
    // during a switch); a deque keeps the outer levels' lists in place as inner ones are added.
    struct ActivationScratch {
        std::vector<Entity*> changed;
        std::vector<Component*> components;
    };
    std::deque<ActivationScratch> activationScratch_;
    size_t activationDepth_ = 0;
    uint64_t structureVersion_ = 0;
    uint64_t activationChanges_ = 0;  // the share of structureVersion_ that (de)activations made
};

}  // namespace ib
