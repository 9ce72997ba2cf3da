/*
 * Holds one Detour mesh with its query and crowd, and moves agents between that crowd and a
 * waiting list. Build bakes and passes the result to Load, which checks the bytes, creates the
 * three Detour objects and enters the waiting agents again; Unload does the reverse. AfterFrame
 * runs Update: it hands changed parameters to the crowd, steps it, then writes positions and
 * headings back to the entities. An agent's slot_, its entry in `slots` and its place in `active`
 * describe the same membership and must change together. A surface is baked lazily, when an agent
 * enters and there is no crowd.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/internal/CrowdSettings.h"
#include "platform/physics/Rigidbody.h"

namespace ib {
namespace {

// Slots made at load. Join doubles the capacity when the crowd is full: 64, 128, 256 and so on.
constexpr int kInitialCapacity = 64;
constexpr int kQueryNodes = 2048;
// Bounds both the polygons and the corners of a path in CalculatePath, whose buffers of this size
// live on the stack.
constexpr int kMaxPathPolys = 256;
// How far from an agent or a destination the nearest mesh point is looked for [metres].
constexpr float kPlaceExtents[3] = {5, 5, 5};
// An agent counts as arrived this much beyond its stopping distance, since the crowd's own
// approach to the end of a path is asymptotic [metres].
constexpr float kArriveTolerance = 0.05f;
// Brakes with a little less than the agent's acceleration, to absorb the lag of the discrete steps.
constexpr float kBrakeShare = 0.85f;

Vec3 ToVec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}

// Detour's objects come from its own allocator, so they must go back through its matching free
// functions; a plain delete would not fit.
struct MeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// Distance still to walk: to each of the known corners in turn, then straight to the path's end.
float RemainingAlongCorners(const dtCrowdAgent& ag) {
    const float* target = ag.corridor.getTarget();
    // Without corners there is nothing to follow, so the straight line to the corridor's target
    // stands in.
    if (ag.ncorners == 0) return dtVdist(ag.npos, target);
    float d = 0;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const float* c = &ag.cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
    }
    // The crowd knows only the next few corners, and the last of them is the path's end only if
    // flagged so. From (0,0,0) over corners (3,0,0) and (3,0,4) to a target at (3,0,10), an
    // unflagged last corner gives 3 + 4 + 6 = 13 metres.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(prev, target);
    return d;
}

// Why `bytes` cannot be one Detour tile, or null when it can. Detour reads the header and walks the
// sections it announces without knowing the buffer's size, so both are checked here first.
const char* TileDataProblem(const std::vector<unsigned char>& bytes) {
    dtMeshHeader h;
    if (bytes.size() < sizeof h) return "shorter than a tile header";
    // Load casts the size to int for Detour, which relies on this limit.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return "too large";
    // Copied out because a byte buffer promises no alignment for a header read in place.
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "not nav mesh data";
    if (h.version != DT_NAVMESH_VERSION) return "a different nav mesh format version";
    // The sections in Detour's order, each a count of fixed-size records padded to 4 bytes.
    const std::pair<int, size_t> sections[] = {
        {h.vertCount, sizeof(float) * 3},       {h.polyCount, sizeof(dtPoly)},
        {h.maxLinkCount, sizeof(dtLink)},       {h.detailMeshCount, sizeof(dtPolyDetail)},
        {h.detailVertCount, sizeof(float) * 3}, {h.detailTriCount, 4},
        {h.bvNodeCount, sizeof(dtBVNode)},      {h.offMeshConCount, sizeof(dtOffMeshConnection)},
    };
    // Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8. The sum is kept in 64 bits so that
    // large counts from the header cannot wrap it round to a small total.
    const auto align4 = [](uint64_t n) { return (n + 3) & ~uint64_t{3}; };
    uint64_t expected = align4(sizeof h);
    for (const auto& [count, recordSize] : sections) {
        if (count < 0) return "a negative count in the header";
        expected += align4(static_cast<uint64_t>(count) * recordSize);
    }
    // Only too few bytes are refused; extra bytes after the last section are accepted.
    if (expected > bytes.size()) return "shorter than its header announces";
    return nullptr;
}

}  // namespace

// The query and the crowd point into the mesh. Members are destroyed in reverse order, so the mesh
// must stay declared before both.
struct NavMesh::Impl {
    // For a slot in use, active[activeIndex] is the slot's own index; -1 marks a free slot.
    struct Slot {
        Ref<NavAgent> agent;
        ObjectId id;           // the agent's id when it joined
        int activeIndex = -1;  // position in `active`
    };

    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, MeshFree> query;
    std::unique_ptr<dtCrowd, MeshFree> crowd;
    dtQueryFilter filter;
    NavBakeSettings settings;
    int polygonCount = 0;
    int capacity = 0;
    std::vector<Slot> slots;             // by crowd index
    std::vector<int> active;             // crowd indices in use, in joining order
    std::vector<NavAgent*> frameAgents;  // `active` resolved, valid only inside one Update
    std::vector<Ref<NavAgent>> waiting;  // started agents waiting for a mesh
    Ref<NavMeshSurface> surface;
    bool surfaceBaked = false;

    // Replaces the crowd and forgets all slots, so a caller with agents inside must save them
    // first, as Grow does. Needs a loaded mesh and current `settings`. On failure there is no
    // crowd, while `slots` and `active` keep their old contents for the caller to clear.
    bool InitCrowd(int cap) {
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(cap, CrowdSettings::InitRadius(settings.agentRadius), mesh.get())) {
            crowd.reset();
            return false;
        }
        CrowdSettings::ApplyAvoidance(*crowd);
        capacity = cap;
        slots.assign(static_cast<size_t>(cap), Slot{});
        active.clear();
        frameAgents.reserve(static_cast<size_t>(cap));
        active.reserve(static_cast<size_t>(cap));
        return true;
    }

    // `extents` are half sizes of a search box around `p`. `out` and `refOut` are written only on
    // success.
    bool Nearest(const Vec3& p, const float* extents, Vec3& out, dtPolyRef* refOut = nullptr) const {
        if (!query) return false;
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour reports success even when the box holds no polygon, leaving the reference 0, so
        // both are tested.
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, nearest)) || !ref)
            return false;
        out = ToVec(nearest);
        if (refOut) *refOut = ref;
        return true;
    }

    // The crowd's avoidance type for `a` moving at `speed`, or -1: standing agents are not steered.
    static int AvoidanceOf(const NavAgent& a, float speed) {
        // Written as a negation so that a NaN speed also gives -1.
        if (!(speed > 0) || !a.hasDestination_) return -1;
        switch (a.avoidance) {
            case NavAgent::Avoidance::Medium:
                return CrowdSettings::kMediumAvoidance;
            case NavAgent::Avoidance::Low:
                return CrowdSettings::kLowAvoidance;
            case NavAgent::Avoidance::None:
                break;
        }
        return -1;
    }

    static dtCrowdAgentParams ParamsOf(const NavAgent& a, float speed, int avoidance) {
        return CrowdSettings::AgentParams(a.radius, a.height, a.acceleration, speed, avoidance);
    }

    // Must follow each hand-over of parameters to the crowd, since SyncParams compares against
    // these values to decide whether to send new ones.
    static void Applied(NavAgent& a, float speed, int avoidance) {
        a.appliedSpeed_ = speed;
        a.appliedAcceleration_ = a.acceleration;
        a.appliedRadius_ = a.radius;
        a.appliedHeight_ = a.height;
        a.appliedAvoidance_ = avoidance;
    }

    // The flag is set only if the body was not kinematic before, so RestoreBody leaves alone a
    // body that was already set that way.
    static void MakeKinematic(NavAgent& a) {
        if (Rigidbody* rb = a.GetComponent<Rigidbody>().Get(); rb && !rb->isKinematic) {
            rb->isKinematic = true;
            a.madeKinematic_ = true;
        }
    }
    static void RestoreBody(NavAgent& a) {
        if (!a.madeKinematic_) return;
        a.madeKinematic_ = false;
        if (Rigidbody* rb = a.GetComponent<Rigidbody>().Get()) rb->isKinematic = false;
    }

    // Puts `a` into the crowd at mesh point `pos`, growing the crowd when it is full.
    bool Join(NavAgent& a, const Vec3& pos, const Vec3& vel) {
        const float speed = std::max(a.speed, 0.0f);
        const int avoidance = AvoidanceOf(a, speed);
        const dtCrowdAgentParams params = ParamsOf(a, speed, avoidance);
        int idx = crowd->addAgent(&pos.x, &params);
        // No slot was free. Grow replaces the crowd and renumbers its agents, so the second
        // attempt must go to the new crowd; `params` depends only on the agent and stays good. If
        // growing fails, there is no crowd left to ask.
        if (idx < 0) {
            Grow(capacity * 2);
            if (!crowd) return false;
            idx = crowd->addAgent(&pos.x, &params);
            if (idx < 0) return false;
        }
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        // A newly added crowd agent starts at rest. Setting the velocity lets agents carried over
        // by Grow keep moving without a jolt.
        dtVcopy(ag->vel, &vel.x);
        // Taken before the push, active.size() is exactly the position that `idx` gets on the next
        // line.
        slots[static_cast<size_t>(idx)] = {Ref<NavAgent>(&a), a.id(), static_cast<int>(active.size())};
        active.push_back(idx);
        a.slot_ = idx;
        a.joinedAs_ = a.id();
        Applied(a, speed, avoidance);
        a.velocity_ = vel;
        a.remaining_ = 0;
        // Uses the position the crowd settled on, not `pos`. With a mesh height of 1.2 and a
        // baseOffset of 0.5 the entity stands at 1.7.
        a.transform().SetPosition(ToVec(ag->npos) + Vec3(0, a.baseOffset, 0));
        MakeKinematic(a);
        return true;
    }

    // Frees a slot in constant time by moving the last entry of `active` into the gap: removing
    // slot 4 from [4, 7, 9] gives [9, 7], and slot 9 now records place 0. A free slot is left as
    // it is. The agent's slot_ is not touched, so callers with a live agent must reset it.
    void RemoveSlot(int idx) {
        Slot& s = slots.at(static_cast<size_t>(idx));
        if (s.activeIndex < 0) return;
        crowd->removeAgent(idx);
        const int last = active.back();
        active[static_cast<size_t>(s.activeIndex)] = last;
        slots[static_cast<size_t>(last)].activeIndex = s.activeIndex;
        active.pop_back();
        // Cleared last, because when `idx` is itself the last entry the lines above have just
        // written to this same slot.
        s = Slot{};
    }

    // A fresh crowd of `cap` slots on the same mesh, keeping every agent where it is.
    void Grow(int cap) {
        struct Carry {
            Ref<NavAgent> agent;
            Vec3 pos, vel;
        };
        std::vector<Carry> carry;
        // Everything needed is copied out first, because InitCrowd destroys the old crowd and
        // clears its slots.
        for (int idx : active) {
            const dtCrowdAgent* ag = crowd->getAgent(idx);
            carry.push_back({slots[static_cast<size_t>(idx)].agent, ToVec(ag->npos), ToVec(ag->vel)});
        }
        if (!InitCrowd(cap)) {
            Log::Error("nav: could not grow the crowd to " + std::to_string(cap) + " agents");
            for (auto& c : carry)
                if (NavAgent* a = c.agent.Get()) {
                    a->slot_ = -1;
                    waiting.push_back(c.agent);
                }
            slots.clear();
            active.clear();
            return;
        }
        // Paths are not carried over: each agent with a destination requests it anew and is
        // pending until the new crowd has found the path.
        for (auto& c : carry)
            if (NavAgent* a = c.agent.Get()) {
                a->slot_ = -1;
                if (Join(*a, c.pos, c.vel) && a->hasDestination_) RequestTarget(*a);
            }
    }

    // Needs a crowd and a valid slot_. The crowd walks to the mesh point nearest the destination,
    // not to the point as given. When none is near it returns before touching the crowd, so the
    // current path survives.
    bool RequestTarget(NavAgent& a) {
        Vec3 target;
        dtPolyRef ref = 0;
        if (!Nearest(a.destination_, kPlaceExtents, target, &ref)) return false;
        return crowd->requestMoveTarget(a.slot_, ref, &target.x);
    }

    // The crowd speed for this update: braking toward the stopping point, or halted there.
    static float WantedSpeed(const NavAgent& a, const dtCrowdAgent& ag) {
        if (a.isStopped) return 0;
        float v = std::max(a.speed, 0.0f);
        // remaining_ comes from the last WriteBack and describes a path only when the target is
        // valid. While a path is pending the agent gets its full speed instead of being taken for
        // arrived.
        if (!a.hasDestination_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID) return v;
        const float toStop = a.remaining_ - std::max(a.stoppingDistance, 0.0f);
        if (toStop <= kArriveTolerance) return 0;
        // The highest speed from which the agent can still stop in time, v = sqrt(2 * a * s). With
        // acceleration 8 and 0.5 metres to go it is sqrt(2 * 0.85 * 8 * 0.5), about 2.6 m/s; at a
        // top speed of 3.5 braking starts about 0.9 metres out.
        if (a.autoBraking)
            v = std::min(v, std::sqrt(2 * kBrakeShare * std::max(a.acceleration, 0.0f) * toStop));
        return v;
    }

    void SyncParams(NavAgent& a, int idx) {
        const dtCrowdAgent& ag = *crowd->getAgent(idx);
        const float speed = WantedSpeed(a, ag);
        const int avoidance = AvoidanceOf(a, speed);
        if (speed == a.appliedSpeed_ && a.acceleration == a.appliedAcceleration_ &&
            a.radius == a.appliedRadius_ && a.height == a.appliedHeight_ && avoidance == a.appliedAvoidance_)
            return;
        const dtCrowdAgentParams p = ParamsOf(a, speed, avoidance);
        crowd->updateAgentParameters(idx, &p);
        Applied(a, speed, avoidance);
    }

    static void WriteBack(NavAgent& a, const dtCrowdAgent& ag, float dt) {
        Transform& t = a.transform();
        t.SetPosition(ToVec(ag.npos) + Vec3(0, a.baseOffset, 0));
        a.velocity_ = ToVec(ag.vel);
        a.remaining_ = RemainingAlongCorners(ag);
        if (!a.updateRotation) return;
        const Vec3 flat(ag.vel[0], 0, ag.vel[2]);
        // The bound is on the squared speed, so it means 0.01 m/s. Slower than that the direction
        // says little, and the entity keeps its heading.
        if (glm::dot(flat, flat) < 1e-4f) return;
        const Quat want = Math::LookRotation(flat);
        // Limits the turn per step: at 120 degrees/s and a dt of 1/60 it is at most 2 degrees.
        t.SetRotation(Math::RotateTowards(t.rotation(), want, std::max(a.angularSpeed, 0.0f) * dt));
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// Creates the service on first use, so each world has its own mesh and crowd.
NavMesh& NavMesh::Of(World& world) {
    if (NavMesh* n = world.GetService<NavMesh>()) return *n;
    return world.AddService(std::make_unique<NavMesh>());
}

bool NavMesh::loaded() const {
    return impl_->mesh != nullptr;
}
int NavMesh::polygonCount() const {
    return impl_->polygonCount;
}
int NavMesh::agentCount() const {
    return static_cast<int>(impl_->active.size());
}

bool NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                    const NavBakeSettings& settings) {
    return Load(NavMeshBuilder::Bake(vertices, indices, settings));
}

const char* NavMesh::DataProblem(const NavMeshData& data) {
    return TileDataProblem(data.bytes);
}

bool NavMesh::Load(const NavMeshData& data) {
    Impl& m = *impl_;
    // Everyone on the old mesh (moved to the waiting list by Unload) is placed again on the new one.
    Unload();
    // The list is taken out because Enter can put agents back on the waiting list while the loop
    // below runs. Each failure path returns it, so that those agents get another chance at the
    // next Load.
    std::vector<Ref<NavAgent>> again;
    again.swap(m.waiting);
    if (data.empty()) {
        m.waiting = std::move(again);
        return false;
    }

    if (const char* why = TileDataProblem(data.bytes)) {
        Log::Error(std::string("nav: the nav mesh data could not be loaded: ") + why);
        m.waiting = std::move(again);
        return false;
    }
    // Detour keeps and frees its own copy of the tile data, but only once the tile is added: on any
    // failure the copy is still ours.
    const int size = static_cast<int>(data.bytes.size());
    // With DT_TILE_FREE_DATA the mesh releases this buffer through dtFree, so it must come from
    // dtAlloc.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.bytes.size(), DT_ALLOC_PERM));
    m.mesh.reset(dtAllocNavMesh());
    m.query.reset(dtAllocNavMeshQuery());
    if (copy) std::memcpy(copy, data.bytes.data(), data.bytes.size());
    if (!copy || !m.mesh || dtStatusFailed(m.mesh->init(copy, size, DT_TILE_FREE_DATA))) {
        dtFree(copy);
        Log::Error("nav: the nav mesh data could not be loaded");
        m.mesh.reset();
        m.query.reset();
        m.waiting = std::move(again);
        return false;
    }
    // Must be set before InitCrowd, which sizes the crowd from settings.agentRadius.
    m.settings = data.settings;
    m.polygonCount = data.polygonCount;
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), kQueryNodes)) ||
        !m.InitCrowd(kInitialCapacity)) {
        Log::Error("nav: out of memory for nav queries");
        // By now the mesh owns the copied bytes, and Unload releases them along with it.
        Unload();
        m.waiting = std::move(again);
        return false;
    }
    for (auto& r : again)
        if (NavAgent* a = r.Get()) Enter(*a);
    return true;
}

void NavMesh::Unload() {
    Impl& m = *impl_;
    if (m.crowd) {
        while (!m.active.empty()) {
            const int idx = m.active.back();
            // Copied because RemoveSlot clears the slot's own reference. The agent keeps its
            // destination, so Enter can request it again on the next mesh.
            Ref<NavAgent> r = m.slots[static_cast<size_t>(idx)].agent;
            m.RemoveSlot(idx);
            if (NavAgent* a = r.Get()) {
                a->slot_ = -1;
                a->velocity_ = Vec3(0);
                Impl::RestoreBody(*a);
                m.waiting.push_back(r);
            }
        }
    }
    // The crowd and the query go before the mesh they point into.
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    m.slots.clear();
    m.active.clear();
    m.capacity = 0;
    m.polygonCount = 0;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
    // Refuses NaN as well as negative distances.
    if (!(maxDistance >= 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    Vec3 p;
    // The search covers a box, whose corners lie further out than maxDistance. For 2 metres, a
    // point offset by (1.9, 0, 1.9) is in the box but about 2.7 metres away, so it is rejected.
    if (!impl_->Nearest(point, ext, p) || glm::distance(p, point) > maxDistance) return false;
    out = p;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    // Cleared up front, so the list is empty whenever this returns false.
    corners.clear();
    const Impl& m = *impl_;
    Vec3 a, b;
    dtPolyRef ra = 0, rb = 0;
    if (!m.Nearest(from, kPlaceExtents, a, &ra) || !m.Nearest(to, kPlaceExtents, b, &rb)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    // An unreachable target is no failure here: Detour then returns the polygons leading as near
    // to it as the search got, and the last one differs from `rb`.
    if (dtStatusFailed(m.query->findPath(ra, rb, &a.x, &b.x, &m.filter, polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    Vec3 end = b;
    if (polys[npolys - 1] != rb)  // partial: walk to the nearest point of the last reachable polygon
        m.query->closestPointOnPoly(polys[npolys - 1], &b.x, &end.x, nullptr);
    float pts[kMaxPathPolys * 3];
    int npts = 0;
    if (dtStatusFailed(m.query->findStraightPath(&a.x, &end.x, polys, npolys, pts, nullptr, nullptr, &npts,
                                                 kMaxPathPolys)))
        return false;
    corners.reserve(static_cast<size_t>(npts));
    for (int i = 0; i < npts; ++i) corners.push_back(ToVec(&pts[i * 3]));
    return npts > 0;
}

void NavMesh::Update(float dt) {
    Impl& m = *impl_;
    // A zero delta leaves the agents where they are, and the negated test also stops NaN.
    if (!m.crowd || !(dt > 0)) return;
    m.frameAgents.clear();
    for (size_t i = 0; i < m.active.size();) {
        const int idx = m.active[i];
        NavAgent* a = m.slots[static_cast<size_t>(idx)].agent.Get();
        if (!a) {  // destroyed this frame: it leaves now (its teardown finds the slot gone)
            // `i` stays put, since RemoveSlot has moved the last entry into this place and it
            // needs its own visit: with slot 3 gone, [3, 5, 8] becomes [8, 5].
            m.RemoveSlot(idx);
            continue;
        }
        m.SyncParams(*a, idx);
        m.frameAgents.push_back(a);
        ++i;
    }
    m.crowd->update(dt, nullptr);
    // frameAgents[i] belongs to active[i] because the first loop pushed one agent for each entry
    // it kept. Nothing may join or leave between the two loops, or the pairs would shift.
    for (size_t i = 0; i < m.active.size(); ++i)
        Impl::WriteBack(*m.frameAgents[i], *m.crowd->getAgent(m.active[i]), dt);
}

void NavMesh::AfterFrame(World& world) {
    Update(world.clock().delta);
}

void NavMesh::BeforeClear(World&) {
    // Must come before clearing the waiting list, because Unload moves the crowd's live agents
    // onto it.
    Unload();
    impl_->waiting.clear();
    impl_->surface.Reset();
    impl_->surfaceBaked = false;
}

// --- Agents -------------------------------------------------------------------------------------

void NavMesh::Enter(NavAgent& a) {
    Impl& m = *impl_;
    if (a.slot_ >= 0) return;
    // The first agent to enter sets off the bake. Without a surface there is still no crowd, and
    // the agent waits below without a warning.
    if (!m.crowd) EnsureBaked();
    Vec3 pos;
    if (m.crowd && m.Nearest(a.transform().position(), kPlaceExtents, pos)) {
        // A destination set before the agent was placed is only stored in the agent, so it is
        // requested now.
        if (m.Join(a, pos, Vec3(0)) && a.hasDestination_ && !m.RequestTarget(a))
            Log::Warn(a.entity().Path() + " NavAgent: destination is off the nav mesh");
        return;
    }
    if (m.crowd) Log::Warn(a.entity().Path() + " NavAgent: too far from the nav mesh to be placed");
    Ref<NavAgent> r(&a);
    // Enter can run again for an agent that is still waiting, from OnStart, OnEnable or Load, so
    // it is listed only once.
    if (std::find(m.waiting.begin(), m.waiting.end(), r) == m.waiting.end()) m.waiting.push_back(r);
}

void NavMesh::Leave(NavAgent& a) {
    Impl& m = *impl_;
    const ObjectId self = a.id();
    // Drops references to destroyed agents along the way. An agent being destroyed may read an
    // empty id, which must not be compared with the others.
    std::erase_if(m.waiting,
                  [&](const Ref<NavAgent>& r) { return !r.Get() || (self.generation && r.id() == self); });
    // The slot may have been freed already and given to another agent. Comparing the id stored at
    // joining keeps a late Leave from removing the new occupant.
    if (a.slot_ >= 0 && static_cast<size_t>(a.slot_) < m.slots.size() &&
        m.slots[static_cast<size_t>(a.slot_)].id == a.joinedAs_)
        m.RemoveSlot(a.slot_);
    a.slot_ = -1;
    a.velocity_ = Vec3(0);
    Impl::RestoreBody(a);
}

bool NavMesh::RequestDestination(NavAgent& a) {
    if (a.slot_ < 0 || !impl_->crowd) return true;  // asked for again once the agent is placed
    return impl_->RequestTarget(a);
}

void NavMesh::ClearDestination(NavAgent& a) {
    if (a.slot_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a.slot_);
    a.remaining_ = 0;
}

bool NavMesh::Warp(NavAgent& a, const Vec3& position) {
    Impl& m = *impl_;
    Vec3 pos;
    // The target is looked up before anything changes, so a refused warp leaves the agent in place
    // with its path.
    if (a.slot_ < 0 || !m.crowd || !m.Nearest(position, kPlaceExtents, pos)) return false;
    m.RemoveSlot(a.slot_);
    a.slot_ = -1;
    a.hasDestination_ = false;
    // Joining again starts at rest with no path. The body is still kinematic, so MakeKinematic
    // skips it and madeKinematic_ keeps its value for the later restore.
    return m.Join(a, pos, Vec3(0));
}

NavMesh::PathStatus NavMesh::PathState(const NavAgent& a) const {
    if (!a.hasDestination_) return PathStatus::None;
    // A destination that waits for the agent to be placed counts as pending, not as failed.
    if (a.slot_ < 0 || !impl_->crowd) return PathStatus::Pending;
    switch (impl_->crowd->getAgent(a.slot_)->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            return PathStatus::Valid;
        case DT_CROWDAGENT_TARGET_FAILED:
            return PathStatus::Failed;
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_VELOCITY:
            return PathStatus::None;
        default:
            return PathStatus::Pending;
    }
}

// --- Surface ------------------------------------------------------------------------------------

void NavMesh::SetSurface(NavMeshSurface* surface) {
    Impl& m = *impl_;
    if (m.surface && m.surface.Get() != surface)
        Log::Warn("nav: more than one NavMeshSurface; the last enabled one is baked");
    m.surface = Ref<NavMeshSurface>(surface);
    // Nothing is baked here; the next EnsureBaked call, made when an agent enters without a crowd,
    // loads the new surface.
    m.surfaceBaked = false;
}

void NavMesh::ReleaseSurface(const NavMeshSurface& surface) {
    // A surface that a later one has replaced must not clear its successor. The loaded mesh stays
    // in use either way.
    if (impl_->surface.Get() == &surface) impl_->surface.Reset();
}

void NavMesh::EnsureBaked() {
    Impl& m = *impl_;
    if (m.surfaceBaked) return;
    NavMeshSurface* s = m.surface.Get();
    // surfaceBaked stays false here, so a surface set later is still picked up.
    if (!s) return;
    m.surfaceBaked = true;  // set first: loading places waiting agents, which come back here
    s->LoadOrBake();
}

}  // namespace ib
