/*
 * Runs an entity tree through its life and through each frame. Trees enter by Adopt or AdoptAll,
 * which register them and then switch them on; behaviours that come on are put in per-hook lists,
 * which Step walks in creation order. Destruction has two phases: Destroy makes objects read as
 * dead at once and queues them, and FlushDestroys later runs their teardown hooks and frees them.
 * Hooks may create, switch or destroy objects at nearly every point, so the code sets its flags
 * before calling a hook, checks them again afterwards, and walks copies or index-based lists.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SettingsStore.h"

namespace ib {
namespace {
// Live worlds in creation order; the newest is the current one.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
constexpr int kMaxFixedStepsPerFrame = 50;
// Caps the teardown loops, so OnDestroy hooks that keep creating or destroying objects cannot hold
// the thread forever.
constexpr int kMaxTeardownRounds = 64;
}  // namespace

World::World() : store_(std::make_shared<SettingsStore>()) {
    LiveWorlds().push_back(this);
}

// Clear needs the services, since it calls BeforeClear on them, so they go after it. The world
// leaves the live list last and can still be found through Current() while teardown hooks run, if
// it is the newest.
World::~World() {
    Clear();
    services_.RemoveAll();
    std::erase(LiveWorlds(), this);
}

World& World::Current() {
    World* w = TryCurrent();
    if (!w) throw std::logic_error("no world is running");
    return *w;
}

World* World::TryCurrent() {
    return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

// Null is ignored, so store_ always points at a store and store() can dereference it unchecked.
void World::SetStore(std::shared_ptr<SettingsStore> store) {
    if (store) store_ = std::move(store);
}

// --- Entities -----------------------------------------------------------------------------------

Entity& World::CreateEntity(std::string name, Entity* parent) {
    return Adopt(std::make_unique<Entity>(std::move(name)), parent);
}

// Prepares a whole subtree without running any hook. The active flag is forced to false so that
// the later activation sees a change and really runs OnCreate and OnEnable.
void World::Register(Entity& e) {
    ++structureVersion_;
    e.world_ = this;
    e.activeInHierarchy_ = false;
    ObjectTable::Register(e);
    for (auto& c : e.components_) {
        ObjectTable::Register(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->hooks_ = c->type_->hooks;
    }
    for (auto& ch : e.children_) Register(*ch);
}

Entity& World::Adopt(std::unique_ptr<Entity> root, Entity* parent) {
    // Checked before anything is touched, so a throw leaves the world's tree as it was.
    if (parent && !parent->alive()) throw MissingReference("parent entity was destroyed");
    Entity& ref = *root;
    Register(ref);
    ref.parent_ = parent;
    ref.transform_.MarkStale();
    (parent ? parent->children_ : roots_).push_back(std::move(root));
    RefreshActive(ref);
    return ref;
}

void World::AdoptAll(std::vector<std::unique_ptr<Entity>> roots, Entity* parent,
                     const std::function<void()>& beforeActivation) {
    if (parent && !parent->alive()) throw MissingReference("parent entity was destroyed");
    // Raw pointers are kept because the unique_ptrs move into the tree, and a hook that adds
    // entities may make that vector reallocate.
    std::vector<Entity*> adopted;
    for (auto& r : roots) {
        Register(*r);
        r->parent_ = parent;
        r->transform_.MarkStale();
        adopted.push_back(r.get());
        (parent ? parent->children_ : roots_).push_back(std::move(r));
    }
    if (beforeActivation) beforeActivation();
    // Every adopted tree is flagged before any hook runs, as one load.
    std::vector<Entity*> changed;
    std::vector<Component*> comps;
    // The callback may have destroyed some of the trees, hence the check. Unlike repeated Adopt
    // calls, a hook in the first tree already sees the entities of the last one as active.
    for (Entity* e : adopted)
        if (e->alive()) MarkActive(*e, !parent || parent->activeInHierarchy_, changed);
    for (Entity* x : changed)
        if (x->alive() && x->activeInHierarchy_) Activate(*x, comps);
}

// On an inactive entity only the hook mask is set; OnCreate then waits for Activate. The
// conditions are read again after CreateBehaviour because OnCreate may disable the behaviour,
// switch off its entity or destroy it.
void World::OnAttached(Entity& e, Behaviour& b) {
    b.hooks_ = b.type_->hooks;
    if (!e.activeInHierarchy_) return;
    CreateBehaviour(b);
    if (b.enabled_ && e.activeInHierarchy_ && b.alive()) EnableBehaviour(b);
}

void World::RefreshActive(Entity& e) {
    bool parentActive = e.parent_ ? e.parent_->activeInHierarchy_ : true;
    bool now = e.activeSelf_ && parentActive && e.alive();
    if (now == e.activeInHierarchy_) return;
    // The lists are kept from switch to switch, so switching during play allocates nothing.
    if (activationScratch_.size() <= activationDepth_) activationScratch_.emplace_back();
    // Each nested switch takes the next level: a hook run at level 0 that switches another entity
    // works in level 1, so the outer loop's lists are not overwritten. Leave gives the level back
    // even when an exception passes through.
    ActivationScratch& scratch = activationScratch_[activationDepth_++];
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{activationDepth_};
    // Flags first, for the whole subtree that changes, so that hooks see every entity that is
    // switching on as active (a lookup in OnCreate finds a sibling not yet created); hooks after.
    scratch.changed.clear();
    MarkActive(e, now, scratch.changed);
    for (Entity* x : scratch.changed) {
        if (!x->alive() || x->activeInHierarchy_ != now) continue;  // a hook switched it back meanwhile
        if (now)
            Activate(*x, scratch.components);
        else
            Deactivate(*x, scratch.components);
    }
}

// Records only entities whose effective state changes, parents before children. The early return
// prunes the walk: when A comes on and its child B has activeSelf_ false, B stays inactive and
// nothing below B is visited. Both counters rise together, so hierarchyVersion(), their
// difference, does not move.
void World::MarkActive(Entity& e, bool now, std::vector<Entity*>& changed) {
    bool target = now && e.activeSelf_ && e.alive();
    if (target == e.activeInHierarchy_) return;
    ++structureVersion_;
    ++activationChanges_;
    e.activeInHierarchy_ = target;
    changed.push_back(&e);
    for (auto& ch : e.children_) MarkActive(*ch, target, changed);
}

// Both walk a copy of the entity's components: a hook may add or remove some.
void World::Activate(Entity& e, std::vector<Component*>& comps) {
    e.CopyComponents(comps);
    for (Component* c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || !b->alive()) continue;
        if (!e.activeInHierarchy_) return;  // a hook switched it off again
        // OnCreate runs only on the first activation, while OnEnable runs on each one. A behaviour
        // that is disabled is still created here.
        if (!b->created_) CreateBehaviour(*b);
        if (b->alive() && b->enabled_ && !b->enableCalled_ && e.activeInHierarchy_) EnableBehaviour(*b);
    }
}

void World::Deactivate(Entity& e, std::vector<Component*>& comps) {
    e.CopyComponents(comps);
    for (Component* c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) continue;
        // Sequences stop even for a behaviour that is itself disabled, while OnDisable runs only
        // to match an earlier OnEnable.
        sequences_.StopAll(*b);
        if (b->enableCalled_) DisableBehaviour(*b);
    }
}

void World::CreateBehaviour(Behaviour& b) {
    // Set before the hook, so that a switch made inside OnCreate does not create the behaviour a
    // second time. order_ only grows and is the sort key of the hook lists.
    b.created_ = true;
    b.order_ = nextOrder_++;
    CountMember(b, true);
    Guard(b, "OnCreate", [&] { b.OnCreate(); });
}

void World::EnableBehaviour(Behaviour& b) {
    // The flag and the list entry come before OnEnable, so a hook that switches its own behaviour
    // off finds a complete state to undo. If OnEnable throws, the behaviour stays enabled.
    b.enableCalled_ = true;
    ListBehaviour(b);
    QueueStart(b);
    Guard(b, "OnEnable", [&] { b.OnEnable(); });
}

void World::DisableBehaviour(Behaviour& b) {
    b.enableCalled_ = false;
    UnlistBehaviour(b);
    Guard(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::CountMember(Behaviour& b, bool created) {
    for (HookList* list : {&frameList_, &lateList_, &physicsList_}) {
        if (!(b.hooks_ & list->bit)) continue;
        if (!created) {
            if (list->members > 0) --list->members;
            continue;
        }
        // Grows at least twofold to keep reallocations rare: with a capacity of 4 and a fifth
        // member, room is max(5, 8) = 8. The count is taken at creation, so the cost falls there
        // and not on a later switch.
        const size_t room = std::max(++list->members, list->items.capacity() * 2);
        if (list->items.capacity() < list->members) list->items.reserve(room);
        if (list->pending.capacity() < list->members) list->pending.reserve(room);
    }
}

void World::ListBehaviour(Behaviour& b) {
    if (b.resting_) return;
    for (HookList* list : {&frameList_, &lateList_, &physicsList_}) {
        // The listed_ bit keeps a behaviour from entering a list twice. One switched off and on
        // again before the sweep still has its bit and simply keeps its place.
        if (!(b.hooks_ & list->bit) || (b.listed_ & list->bit)) continue;
        b.listed_ |= list->bit;
        list->pending.push_back(&b);
    }
}

// Only marks the list. Erasing here would shift the items under a RunHook pass that may be walking
// them by index.
void World::UnlistBehaviour(Behaviour& b) {
    for (HookList* list : {&frameList_, &lateList_, &physicsList_})
        if (b.listed_ & list->bit) list->sweep = true;
}

void World::SweepList(HookList& list) {
    if (!list.sweep) return;
    list.sweep = false;
    std::erase_if(list.items, [&list](Behaviour* b) {
        if (b->enableCalled_ && b->alive() && !b->resting_) return false;
        // Clearing the bit lets ListBehaviour add the behaviour again when it is next switched on.
        b->listed_ &= ~list.bit;
        return true;
    });
}

void World::MergePending(HookList& list) {
    if (list.pending.empty()) return;
    auto earlier = [](const Behaviour* a, const Behaviour* b) { return a->order_ < b->order_; };
    std::sort(list.pending.begin(), list.pending.end(), earlier);
    std::vector<Behaviour*>& items = list.items;
    const size_t had = items.size();
    items.insert(items.end(), list.pending.begin(), list.pending.end());
    // When all newcomers were created after the last item, appending has already left the list
    // sorted.
    if (had > 0 && list.pending.front()->order_ < items[had - 1]->order_) {
        // Merged from the back in place (std::inplace_merge would take a buffer from the heap).
        size_t a = had, b = list.pending.size(), out = items.size();
        // Filling from the back never overwrites an unread item. Items 2, 5, 9 with pending 4, 7
        // write 9, 7, 5, 4 into the last four slots; 2 is already in place, so the loop can end
        // once pending is used up.
        while (b > 0) {
            if (a > 0 && items[a - 1]->order_ > list.pending[b - 1]->order_)
                items[--out] = items[--a];
            else
                items[--out] = list.pending[--b];
        }
    }
    list.pending.clear();
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.pendingStart_) return;
    b.pendingStart_ = true;
    pendingStarts_.push_back(&b);
}

void World::Destroy(Entity& e, double delay) {
    if (!e.alive() || e.world_ != this) return;
    if (delay > 0) {
        // Held as a Ref, so an entity destroyed by other means before the delay ends reads as
        // empty and is skipped in FlushDestroys.
        delayedDestroys_.push_back({Ref<Entity>(&e), DueTime(clock_.time, delay)});
        return;
    }
    ++structureVersion_;
    // Everything below the entity stops being alive now, so a later Destroy on a child returns
    // early and is not queued twice. The memory stays valid until the flush.
    RevokeTree(e);
    destroyQueue_.push_back(&e);
    listsDirty_ = true;
}

void World::Destroy(Component& c) {
    if (!c.alive() || !c.entity_ || c.entity_->world_ != this) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) sequences_.StopAll(*b);
    ++structureVersion_;
    ObjectTable::Revoke(c);
    componentDestroyQueue_.push_back(&c);
    listsDirty_ = true;
}

void World::RevokeTree(Entity& e) {
    for (auto& c : e.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) sequences_.StopAll(*b);
        ObjectTable::Revoke(*c);
    }
    ObjectTable::Revoke(e);
    for (auto& ch : e.children_) RevokeTree(*ch);
}

void World::Teardown(Entity& e) {
    // Walked by index with the size read each time, because an OnDestroy hook may add components.
    // Parents are torn down before their children.
    for (size_t i = 0; i < e.components_.size(); ++i) TeardownComponent(e, *e.components_[i]);
    std::vector<Entity*> kids;
    for (auto& ch : e.children_) kids.push_back(ch.get());
    for (Entity* ch : kids) Teardown(*ch);
}

void World::TeardownComponent(Entity& e, Component& c) {
    if (c.alive()) ObjectTable::Revoke(c);  // no Ref may outlive the free that follows
    auto* b = dynamic_cast<Behaviour*>(&c);
    // A behaviour that was never created gets neither OnDisable nor OnDestroy. Clearing created_
    // below makes sure that OnDestroy runs once.
    if (!b || !b->created_) return;
    if (b->enableCalled_) DisableBehaviour(*b);
    b->created_ = false;
    CountMember(*b, false);
    Guard(c, "OnDestroy", [&] { b->OnDestroy(); });
}

// Drops pointers to dead behaviours from the lists and the start queue. It has to run before their
// memory is freed, since the predicate reads the behaviour itself.
void World::Compact() {
    auto dead = [](Behaviour* b) { return !b->alive(); };
    for (HookList* list : {&frameList_, &lateList_, &physicsList_}) {
        std::erase_if(list->items, dead);
        std::erase_if(list->pending, dead);
    }
    std::erase_if(pendingStarts_, dead);
    scheduler_.DropDead();
    listsDirty_ = false;
}

void World::FlushDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= clock_.time + kTimeEpsilon) {
            Ref<Entity> target = delayedDestroys_[i].entity;
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            // Without a delay this goes straight to destroyQueue_, so the entity is torn down in
            // this same flush.
            if (Entity* e = target.Get()) Destroy(*e);
        } else {
            ++i;
        }
    }
    for (int round = 0; round < kMaxTeardownRounds; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        if (listsDirty_) Compact();
        std::vector<Component*> comps;
        // The queue is swapped out because hooks may queue more, which the next round handles.
        // Components go before entities, as the owner must still exist when its component is
        // erased.
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            Entity& owner = *c->entity_;
            TeardownComponent(owner, *c);
            std::erase_if(owner.components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Entity*> ents;
        ents.swap(destroyQueue_);
        for (Entity* e : ents) {
            Teardown(*e);
            if (listsDirty_) Compact();
            auto& siblings = e->parent_ ? e->parent_->children_ : roots_;
            std::erase_if(siblings, [e](const std::unique_ptr<Entity>& p) { return p.get() == e; });
        }
    }
    if (listsDirty_) Compact();
}

void World::Clear() {
    // A frame holds pointers into the tree and the hook lists, which clearing would free under it.
    if (inFrame_) throw std::logic_error("the world cannot be cleared inside a frame");
    services_.ForEach([this](Service& s) { s.BeforeClear(*this); });
    ++structureVersion_;
    // Hooks may create new root entities during teardown; these land in the emptied roots_ and are
    // taken by the next round.
    for (int round = 0; round < kMaxTeardownRounds && !roots_.empty(); ++round) {
        std::vector<std::unique_ptr<Entity>> doomed;
        doomed.swap(roots_);
        for (auto& e : doomed)
            if (e->alive()) RevokeTree(*e);
        for (auto& e : doomed) Teardown(*e);
        // The lists are emptied before doomed frees the behaviours they point to. This also zeroes
        // the member counts, which is why CountMember does not decrement below zero.
        frameList_.Clear();
        lateList_.Clear();
        physicsList_.Clear();
        pendingStarts_.clear();
        doomed.clear();
    }
    sequences_.Clear();
    scheduler_.Clear();
    delayedDestroys_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    listsDirty_ = false;
}

std::vector<Entity*> World::roots() const {
    std::vector<Entity*> out;
    for (const auto& r : roots_)
        if (r->alive()) out.push_back(r.get());
    return out;
}

uint64_t World::StateHash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    auto mixFloat = [&](float v) {
        // Rounding hides tiny float differences: 0.12341 and 0.12344 both become 1234. Values on
        // either side of a rounding border still hash differently.
        int64_t q = static_cast<int64_t>(std::llround(static_cast<double>(v) * 1e4));
        mix(&q, sizeof q);
    };
    VisitAll([&](Entity& e) {
        mix(e.name().data(), e.name().size());
        bool active = e.activeInHierarchy();
        mix(&active, sizeof active);
        Vec3 p = e.transform().localPosition();
        Quat q = e.transform().localRotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mixFloat(v);
        // Returning false keeps the visit going, so all live entities are mixed in. Their order
        // affects the result.
        return false;
    });
    int64_t t = static_cast<int64_t>(std::llround(clock_.time * 1e6));
    mix(&t, sizeof t);
    return h;
}

size_t World::entityCount() const {
    size_t n = 0;
    VisitAll([&](Entity&) {
        ++n;
        return false;
    });
    return n;
}

// --- Frames -------------------------------------------------------------------------------------

void World::LogCallbackError(const Component& component, const char* hook, const char* what) {
    std::string path = component.entity_ ? component.entity_->Path() : std::string("?");
    Log::Error(path + " " + component.TypeName() + "." + hook + ": " + what);
}

void World::LogCurrentException(const Component& component, const char* hook) {
    try {
        // Rethrows to find the exception's type, so this may only be called while one is being
        // handled; otherwise the program terminates.
        throw;
    } catch (const std::exception& e) {
        LogCallbackError(component, hook, e.what());
    } catch (...) {
        LogCallbackError(component, hook, "an exception that is not a std::exception");
    }
}

void World::RunStarts() {
    // Repeats until the queue is empty, so a behaviour switched on by an OnStart starts in the
    // same call. Swapping the two vectors keeps their capacity for later frames.
    while (!pendingStarts_.empty()) {
        startScratch_.clear();
        startScratch_.swap(pendingStarts_);
        for (Behaviour* b : startScratch_) {
            b->pendingStart_ = false;
            // One that is switched off by now is skipped without being marked started; its next
            // enable queues it again.
            if (!b->alive() || b->started_ || !b->isActiveAndEnabled()) continue;
            // Set even without an OnStart hook, because RunHook skips behaviours that have not
            // started.
            b->started_ = true;
            if (b->hooks_ & kHookStart) Guard(*b, "OnStart", [&] { b->OnStart(); });
        }
    }
    startScratch_.clear();
}

void World::RunHook(HookList& list, void (Behaviour::*hook)(), const char* name) {
    SweepList(list);
    MergePending(list);
    const uint64_t limit = nextOrder_;  // behaviours created during the pass wait for the next frame
    std::vector<Behaviour*>& items = list.items;
    for (size_t i = 0; i < items.size(); ++i) {
        Behaviour* b = items[i];
        if (b->order_ >= limit) break;
        // Switched on (enabled, on an active entity) is what OnEnable having run says: the check
        // reads the behaviour alone, not its entity as well.
        if (!b->alive() || !b->started_ || !b->enableCalled_ || b->resting_) continue;
        try {
            (b->*hook)();
        } catch (...) {
            LogCurrentException(*b, name);
        }
        if (list.pending.empty()) continue;
        // The hook switched some on: those created after this one still run in this pass.
        const uint64_t at = b->order_;
        MergePending(list);
        auto next = std::upper_bound(items.begin(), items.end(), at,
                                     [](uint64_t o, const Behaviour* x) { return o < x->order_; });
        // Finds the running behaviour's place again, since the merge may have moved it. If 5 is
        // running and 3 and 7 come on, the pass continues at 7, and 3 waits for the next pass.
        // Keeping the old index could run 5 twice.
        i = static_cast<size_t>(next - items.begin()) - 1;
    }
}

void World::Step(double realDt) {
    if (realDt < 0) realDt = 0;
    inFrame_ = true;
    Clock& c = clock_;
    ++c.frame;
    c.unscaledDelta = static_cast<float>(realDt);
    c.unscaledTime += realDt;
    double scaled = realDt * c.timeScale;
    c.delta = static_cast<float>(scaled);
    c.time += scaled;

    services_.ForEach([this](Service& s) { s.BeginFrame(*this); });
    RunStarts();

    // At time scale 0 fixed steps are skipped, but OnFrame and OnLateFrame still run, with a delta
    // of 0.
    if (c.timeScale > 0) {
        c.fixedAccumulator += scaled;
        int steps = 0;
        // With a fixedDelta of 0.02 and 0.05 s accumulated, two steps run and 0.01 s carries over
        // to the next frame. The epsilon lets a step run when rounding leaves the sum just short.
        while (c.fixedAccumulator + kTimeEpsilon >= c.fixedDelta && steps < kMaxFixedStepsPerFrame) {
            c.fixedAccumulator -= c.fixedDelta;
            c.fixedTime += c.fixedDelta;
            c.inFixedStep = true;
            // Hooks read the fixed step as delta while they run inside one; the frame's own delta
            // is put back after each step.
            c.delta = c.fixedDelta;
            RunHook(physicsList_, &Behaviour::OnPhysicsStep, "OnPhysicsStep");
            services_.ForEach([&](Service& s) { s.FixedStep(*this, c.fixedDelta); });
            c.inFixedStep = false;
            c.delta = static_cast<float>(scaled);
            ++steps;
        }
        // At a fixedDelta of 0.02, 50 steps cover 1 s, so a 3 s hitch drops about 2 s, and
        // fixedTime jumps to the current time.
        if (steps == kMaxFixedStepsPerFrame && c.fixedAccumulator + kTimeEpsilon >= c.fixedDelta) {
            // Too far behind: drop the backlog rather than chase it over the next frames.
            Log::Debug("fixed steps: " + std::to_string(c.fixedAccumulator) +
                       " s of game time dropped after " + std::to_string(kMaxFixedStepsPerFrame) +
                       " steps in one frame");
            c.fixedTime = c.time;
            c.fixedAccumulator = 0;
        }
        // A step taken thanks to the epsilon can leave the accumulator slightly negative.
        if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;
        // Starts behaviours that the fixed steps switched on, so they already take part in this
        // frame's OnFrame.
        RunStarts();
    }

    RunHook(frameList_, &Behaviour::OnFrame, "OnFrame");
    services_.ForEach([this](Service& s) { s.AfterFrame(*this); });
    scheduler_.Run();
    sequences_.Run();
    services_.ForEach([this](Service& s) { s.BeforeLateFrame(*this); });
    RunHook(lateList_, &Behaviour::OnLateFrame, "OnLateFrame");
    // Runs after all the hook passes, so an object destroyed during the frame stays in memory
    // until they are done.
    FlushDestroys();
    // From here on Clear no longer throws, so EndFrame and Render are outside the guarded part of
    // the frame.
    inFrame_ = false;
    services_.ForEach([this](Service& s) { s.EndFrame(*this); });
    services_.ForEach([this](Service& s) { s.Render(*this); });
}

}  // namespace ib
