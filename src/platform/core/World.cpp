#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SettingsStore.h"

namespace ib {
namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxFixedStepsPerFrame = 50;
constexpr int kMaxTeardownRounds = 64;
}  // namespace

World::World() : store_(std::make_shared<SettingsStore>()) {
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    Clear();
    while (!services_.empty()) services_.pop_back();  // last added goes first
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world is running");
    return *g_current;
}

World* World::TryCurrent() { return g_current; }

void World::SetStore(std::shared_ptr<SettingsStore> store) {
    if (store) store_ = std::move(store);
}

// --- Entities -----------------------------------------------------------------------------------

Entity& World::CreateEntity(std::string name, Entity* parent) {
    return Adopt(std::make_unique<Entity>(std::move(name)), parent);
}

void World::Register(Entity& e) {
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
    if (parent && !parent->alive()) throw MissingReference("parent entity was destroyed");
    Entity& ref = *root;
    Register(ref);
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(root));
    RefreshActive(ref);
    return ref;
}

void World::AdoptAll(std::vector<std::unique_ptr<Entity>> roots, Entity* parent,
                     const std::function<void()>& beforeActivation) {
    if (parent && !parent->alive()) throw MissingReference("parent entity was destroyed");
    std::vector<Entity*> adopted;
    for (auto& r : roots) {
        Register(*r);
        r->parent_ = parent;
        adopted.push_back(r.get());
        (parent ? parent->children_ : roots_).push_back(std::move(r));
    }
    if (beforeActivation) beforeActivation();
    // Every adopted tree is flagged before any hook runs, as one load.
    std::vector<Entity*> changed;
    for (Entity* e : adopted)
        if (e->alive()) MarkActive(*e, !parent || parent->activeInHierarchy_, changed);
    for (Entity* x : changed)
        if (x->alive() && x->activeInHierarchy_) Activate(*x);
}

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
    // Flags first, for the whole subtree that changes, so that hooks see every entity that is
    // switching on as active (a lookup in OnCreate finds a sibling not yet created); hooks after.
    std::vector<Entity*> changed;
    MarkActive(e, now, changed);
    for (Entity* x : changed) {
        if (!x->alive() || x->activeInHierarchy_ != now) continue;  // a hook switched it back meanwhile
        if (now)
            Activate(*x);
        else
            Deactivate(*x);
    }
}

void World::MarkActive(Entity& e, bool now, std::vector<Entity*>& changed) {
    bool target = now && e.activeSelf_ && e.alive();
    if (target == e.activeInHierarchy_) return;
    e.activeInHierarchy_ = target;
    changed.push_back(&e);
    for (auto& ch : e.children_) MarkActive(*ch, target, changed);
}

void World::Activate(Entity& e) {
    std::vector<Component*> comps = e.components();
    for (Component* c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || !b->alive()) continue;
        if (!e.activeInHierarchy_) return;  // a hook switched it off again
        if (!b->created_) CreateBehaviour(*b);
        if (b->alive() && b->enabled_ && !b->enableCalled_ && e.activeInHierarchy_) EnableBehaviour(*b);
    }
}

void World::Deactivate(Entity& e) {
    std::vector<Component*> comps = e.components();
    for (Component* c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) continue;
        StopSequences(*b);
        if (b->enableCalled_) DisableBehaviour(*b);
    }
}

void World::CreateBehaviour(Behaviour& b) {
    b.created_ = true;
    if (b.hooks_ & kHookFrame) frameList_.push_back(&b);
    if (b.hooks_ & kHookLateFrame) lateList_.push_back(&b);
    if (b.hooks_ & kHookPhysicsStep) physicsList_.push_back(&b);
    Guard(b, "OnCreate", [&] { b.OnCreate(); });
}

void World::EnableBehaviour(Behaviour& b) {
    b.enableCalled_ = true;
    QueueStart(b);
    Guard(b, "OnEnable", [&] { b.OnEnable(); });
}

void World::DisableBehaviour(Behaviour& b) {
    b.enableCalled_ = false;
    Guard(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::QueueStart(Behaviour& b) {
    if (b.started_ || b.pendingStart_) return;
    b.pendingStart_ = true;
    pendingStarts_.push_back(&b);
}

void World::Destroy(Entity& e, float delay) {
    if (!e.alive() || e.world_ != this) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Entity>(&e), clock_.time + delay});
        return;
    }
    RevokeTree(e);
    destroyQueue_.push_back(&e);
    listsDirty_ = true;
}

void World::Destroy(Component& c) {
    if (!c.alive() || !c.entity_ || c.entity_->world_ != this) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) StopSequences(*b);
    ObjectTable::Revoke(c);
    componentDestroyQueue_.push_back(&c);
    listsDirty_ = true;
}

void World::RevokeTree(Entity& e) {
    for (auto& c : e.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopSequences(*b);
        ObjectTable::Revoke(*c);
    }
    ObjectTable::Revoke(e);
    for (auto& ch : e.children_) RevokeTree(*ch);
}

void World::Teardown(Entity& e) {
    for (size_t i = 0; i < e.components_.size(); ++i) TeardownComponent(e, *e.components_[i]);
    std::vector<Entity*> kids;
    for (auto& ch : e.children_) kids.push_back(ch.get());
    for (Entity* ch : kids) Teardown(*ch);
}

void World::TeardownComponent(Entity& e, Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b || !b->created_) return;
    if (b->enableCalled_) DisableBehaviour(*b);
    b->created_ = false;
    Guard(c, "OnDestroy", [&] { b->OnDestroy(); });
}

void World::Compact() {
    auto dead = [](Behaviour* b) { return !b->alive(); };
    std::erase_if(frameList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(physicsList_, dead);
    std::erase_if(pendingStarts_, dead);
    std::erase_if(calls_, [](const ScheduledCall& c) { return !c.owner; });
    listsDirty_ = false;
}

void World::FlushDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= clock_.time + kTimeEpsilon) {
            Ref<Entity> target = delayedDestroys_[i].entity;
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (Entity* e = target.Get()) Destroy(*e);
        } else {
            ++i;
        }
    }
    for (int round = 0; round < kMaxTeardownRounds; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        if (listsDirty_) Compact();
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            Entity& owner = *c->entity_;
            TeardownComponent(owner, *c);
            std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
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
    if (inFrame_) throw std::logic_error("the world cannot be cleared inside a frame");
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->BeforeClear(*this);  // services may be added meanwhile
    for (int round = 0; round < kMaxTeardownRounds && !roots_.empty(); ++round) {
        std::vector<std::unique_ptr<Entity>> doomed;
        doomed.swap(roots_);
        for (auto& e : doomed)
            if (e->alive()) RevokeTree(*e);
        for (auto& e : doomed) Teardown(*e);
        frameList_.clear();
        lateList_.clear();
        physicsList_.clear();
        pendingStarts_.clear();
        doomed.clear();
    }
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    calls_.clear();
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

// --- Lookups ------------------------------------------------------------------------------------

namespace {
bool VisitTree(Entity& e, bool activeOnly, const std::function<bool(Entity&)>& visit) {
    if (!e.alive() || (activeOnly && !e.activeInHierarchy())) return false;
    if (visit(e)) return true;
    for (size_t i = 0; i < e.childCount(); ++i)
        if (VisitTree(e.child(i), activeOnly, visit)) return true;
    return false;
}
}  // namespace

void World::VisitActive(const std::function<bool(Entity&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (VisitTree(*roots_[i], true, visit)) return;
}

void World::VisitAll(const std::function<bool(Entity&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (VisitTree(*roots_[i], false, visit)) return;
}

Ref<Entity> World::Find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (const auto& r : roots_) {
            if (!r->alive() || r->name() != first) continue;
            if (slash == std::string_view::npos) return Ref<Entity>(r.get());
            if (Ref<Entity> found = r->FindChild(rest.substr(slash + 1))) return found;
        }
        return {};
    }
    Entity* found = nullptr;
    VisitActive([&](Entity& e) {
        if (e.name() != nameOrPath) return false;
        found = &e;
        return true;
    });
    return Ref<Entity>(found);
}

Ref<Entity> World::FindWithTag(std::string_view tag) const {
    Entity* found = nullptr;
    VisitActive([&](Entity& e) {
        if (e.tag() != tag) return false;
        found = &e;
        return true;
    });
    return Ref<Entity>(found);
}

std::vector<Ref<Entity>> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Ref<Entity>> out;
    VisitActive([&](Entity& e) {
        if (e.tag() == tag) out.emplace_back(&e);
        return false;
    });
    return out;
}

// --- Frames -------------------------------------------------------------------------------------

void World::LogCallbackError(const Component& component, const char* hook, const char* what) {
    std::string path = component.entity_ ? component.entity_->Path() : std::string("?");
    Log::Error(path + " " + component.TypeName() + "." + hook + ": " + what);
}

void World::RunStarts() {
    while (!pendingStarts_.empty()) {
        startScratch_.clear();
        startScratch_.swap(pendingStarts_);
        for (Behaviour* b : startScratch_) {
            b->pendingStart_ = false;
            if (!b->alive() || b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            if (b->hooks_ & kHookStart) Guard(*b, "OnStart", [&] { b->OnStart(); });
        }
    }
    startScratch_.clear();
}

void World::RunHook(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), const char* name) {
    const size_t n = list.size();  // behaviours added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->alive() || !b->started_ || !b->enabled_ || !b->entity_->activeInHierarchy_) continue;
        try {
            (b->*hook)();
        } catch (const std::exception& e) {
            LogCallbackError(*b, name, e.what());
        }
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

    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->BeginFrame(*this);  // services may be added meanwhile
    RunStarts();

    if (c.timeScale > 0) {
        c.fixedAccumulator += scaled;
        int steps = 0;
        while (c.fixedAccumulator + kTimeEpsilon >= c.fixedDelta && steps < kMaxFixedStepsPerFrame) {
            c.fixedAccumulator -= c.fixedDelta;
            c.fixedTime += c.fixedDelta;
            c.inFixedStep = true;
            c.delta = c.fixedDelta;
            RunHook(physicsList_, &Behaviour::OnPhysicsStep, "OnPhysicsStep");
            for (size_t i = 0; i < services_.size(); ++i) services_[i].service->FixedStep(*this, c.fixedDelta);  // services may be added meanwhile
            c.inFixedStep = false;
            c.delta = static_cast<float>(scaled);
            ++steps;
        }
        if (steps == kMaxFixedStepsPerFrame) c.fixedAccumulator = 0;  // too far behind: drop the rest
        if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;
        RunStarts();
    }

    RunHook(frameList_, &Behaviour::OnFrame, "OnFrame");
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->AfterFrame(*this);  // services may be added meanwhile
    RunTimers();
    RunSequences();
    RunHook(lateList_, &Behaviour::OnLateFrame, "OnLateFrame");
    FlushDestroys();
    inFrame_ = false;
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->EndFrame(*this);  // services may be added meanwhile
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->Render(*this);  // services may be added meanwhile
}

// --- Scheduled calls ----------------------------------------------------------------------------

void World::ScheduleCall(Behaviour& owner, std::string_view op, double delay, double interval) {
    const OperationInfo* info = owner.type().FindOperation(op);
    if (!info) throw UnknownOperation(owner.TypeName() + " has no operation " + std::string(op));
    if (info->arg != OperationInfo::Arg::None)
        throw UnknownOperation(owner.TypeName() + "." + std::string(op) + " takes an argument");
    if (delay < 0) delay = 0;
    calls_.push_back({Ref<Behaviour>(&owner), info, clock_.time + delay, interval, ++callOrder_, -1});
}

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

void World::RunTimers() {
    const double now = clock_.time + kTimeEpsilon;
    for (;;) {
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const ScheduledCall& c = calls_[i];
            if (c.due > now || c.lastFrame == clock_.frame) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.order < calls_[best].order))
                best = i;
        }
        if (best == calls_.size()) break;
        ScheduledCall call = calls_[best];
        if (call.interval > 0) {
            calls_[best].due += call.interval;
        } else if (call.interval == 0) {
            calls_[best].lastFrame = clock_.frame;  // a zero interval runs once per frame
            calls_[best].due = clock_.time;
        } else {
            calls_.erase(calls_.begin() + static_cast<long>(best));
        }
        Behaviour* owner = call.owner.Get();
        if (!owner) continue;
        try {
            call.op->invoke(*owner, OperationArg{});
        } catch (const std::exception& e) {
            LogCallbackError(*owner, call.op->name.c_str(), e.what());
        }
    }
}

// --- Sequences ----------------------------------------------------------------------------------

SequenceHandle World::StartSequence(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    if (!owner.alive() || !owner.entity_->activeInHierarchy_) {
        Log::Warn(owner.entity_->Path() + " " + owner.TypeName() + ": sequence not started, the entity is inactive");
        h.destroy();
        return {};
    }
    uint64_t id = ++sequenceIds_;
    size_t index = sequences_.size();
    sequences_.push_back({h, Ref<Behaviour>(&owner), id, false});
    uint64_t outer = executingSequence_;
    executingSequence_ = id;
    h.resume();
    executingSequence_ = outer;
    RunningSequence& s = sequences_[index];
    if (h.done() || s.stopped || !owner.alive() || !owner.entity_->activeInHierarchy_) {
        std::exception_ptr error = h.promise().error;
        h.destroy();
        s.handle = {};
        s.stopped = true;
        if (error) std::rethrow_exception(error);
    }
    return {id};
}

void World::StopSequence(SequenceHandle handle) {
    for (auto& s : sequences_) {
        if (s.id != handle.id || s.stopped) continue;
        s.stopped = true;
        if (s.id != executingSequence_ && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void World::StopSequences(const Behaviour& owner) {
    Ref<Behaviour> ref(const_cast<Behaviour*>(&owner));
    for (auto& s : sequences_) {
        if (s.stopped || !(s.owner == ref)) continue;
        s.stopped = true;
        if (s.id != executingSequence_ && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

size_t World::runningSequenceCount() const {
    size_t n = 0;
    for (const auto& s : sequences_) n += s.stopped ? 0 : 1;
    return n;
}

void World::RunSequences() {
    const int64_t frame = clock_.frame;
    const double now = clock_.time + kTimeEpsilon;
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (sequences_[i].stopped) continue;
        Behaviour* owner = sequences_[i].owner.Get();
        Sequence::Handle h = sequences_[i].handle;
        if (!owner || !owner->entity_->activeInHierarchy_) {
            h.destroy();
            sequences_[i].handle = {};
            sequences_[i].stopped = true;
            continue;
        }
        auto& p = h.promise();
        bool ready = p.frame < frame;
        if (ready && p.wait == Sequence::Wait::Seconds) ready = now >= p.until;
        if (ready && p.wait == Sequence::Wait::Until) {
            try {
                ready = p.predicate && p.predicate();
            } catch (const std::exception& e) {
                LogCallbackError(*owner, "sequence", e.what());
                ready = false;
            }
        }
        if (!ready) continue;
        executingSequence_ = sequences_[i].id;
        h.resume();
        executingSequence_ = 0;
        RunningSequence& s = sequences_[i];
        if (h.done() || s.stopped) {
            if (p.error) {
                try {
                    std::rethrow_exception(p.error);
                } catch (const std::exception& e) {
                    if (Behaviour* o = s.owner.Get()) LogCallbackError(*o, "sequence", e.what());
                } catch (...) {
                }
            }
            h.destroy();
            s.handle = {};
            s.stopped = true;
        }
    }
    std::erase_if(sequences_, [](const RunningSequence& s) { return s.stopped && !s.handle; });
}

}  // namespace ib
