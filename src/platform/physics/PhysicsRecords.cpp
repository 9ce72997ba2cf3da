// The physics world's records: creating, configuring, rebuilding and dropping the Bullet objects
// behind colliders, rigid bodies and wheels (the public side is in PhysicsWorld.cpp).

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/ColliderShape.h"

namespace ib {

// Ties colliders, rigid bodies and wheels to Bullet through three tables of records; a component
// holds the index of its record. New components wait in pending lists until Flush, which creates
// the records and then puts the bodies into the world with their final shapes. A solid on a rigid
// body has no Bullet object of its own: RebuildBody joins such solids into the body's shape, and
// Resolve turns a contact back into a collider record. Creating or dropping a body sends the
// colliders and wheels it affects back to the pending lists.
uint32_t LayerBit(const Collider& c) {
    return 1u << (c.entity().layer() & 31);
}

// The table is symmetric: if one group lists another, that one lists it back, so both must be
// edited together. Static and kinematic solids do not list each other; AddPair would drop their
// contacts anyway, as no dynamic body takes part. Group 0, used for a body without solids, gets
// mask 0.
int MaskOf(int group) {
    switch (group) {
        case kGroupStatic:
            return kGroupDynamic | kGroupTriggerBody;
        case kGroupDynamic:
            return kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupTriggerStatic | kGroupTriggerBody;
        case kGroupKinematic:
            return kGroupDynamic | kGroupTriggerStatic | kGroupTriggerBody;
        case kGroupTriggerStatic:
            return kGroupDynamic | kGroupKinematic | kGroupTriggerBody;
        case kGroupTriggerBody:
            return kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupTriggerStatic | kGroupTriggerBody;
        default:
            return 0;
    }
}

namespace {
// Reuses the last freed slot, or else grows the table: with 3 records and slot 1 free it returns
// 1, then 3 on the next call. It returns an index because growth can move the records, so a
// reference to one must not be kept across another Allocate on the same table.
template <class T>
int Allocate(std::vector<T>& records, std::vector<int>& free) {
    int i;
    if (!free.empty()) {
        i = free.back();
        free.pop_back();
    } else {
        i = static_cast<int>(records.size());
        records.emplace_back();
    }
    records[static_cast<size_t>(i)] = T{};
    records[static_cast<size_t>(i)].used = true;
    return i;
}

// The index fills the high half and the generation the low half, so index 2, generation 5 gives 2
// * 2^32 + 5. A reused index with a new generation therefore makes a different key.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Both w = 1 and w = -1 mean no rotation, hence the inner abs. As w is the cosine of half the
// angle, turns up to about 0.0028 radians pass, as do offsets below 1e-6.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// The pose of a collider's centre in the world: position through the entity's full matrix (so the
// centre scales with the entity), rotation without scale.
btTransform ColliderWorldPose(const Collider& c, Mat4* matrixOut = nullptr) {
    const Transform& t = c.transform();
    Mat4 m = t.LocalToWorld();
    // CreateCollider keeps this matrix as lastWorld; PreStep compares it with the current one to
    // see whether a static collider has moved.
    if (matrixOut) *matrixOut = m;
    Vec3 p = Vec3(m * Vec4(c.center, 1.0f));
    return ToBt(p, t.rotation());
}

constexpr size_t kReservedPairs = 512;
}  // namespace

// --- Impl -----------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only moving things need their bounds refreshed each step; moved static colliders are
    // refreshed one by one.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&ownBodyFilter);
    // Room for a crowded level's contacts from the start, so play does not grow them step by step.
    for (auto* pairs : {&previousPairs, &currentPairs, &triggerPairs}) pairs->reserve(kReservedPairs);
    events.reserve(kReservedPairs);
}

PhysicsWorld::Impl::~Impl() {
    DropAll();
}

// Objects leave the world before the tables that own them are cleared, since Bullet keeps plain
// pointers to them. Each component still reachable is detached too, so none keeps an index into an
// emptied table.
void PhysicsWorld::Impl::DropAll() {
    for (auto& rec : colliders) {
        if (!rec.used) continue;
        if (rec.object) world.removeCollisionObject(rec.object.get());
        if (rec.collider) {
            rec.collider->bodyIndex_ = -1;
            rec.collider->physics_ = nullptr;
        }
    }
    for (auto& br : bodies) {
        if (!br.used) continue;
        if (br.inWorld) world.removeRigidBody(br.body.get());
        if (br.rigidbody) {
            br.rigidbody->bodyIndex_ = -1;
            br.rigidbody->physics_ = nullptr;
        }
    }
    for (auto& wr : wheels)
        if (wr.used && wr.wheel) {
            wr.wheel->wheelIndex_ = -1;
            wr.wheel->physics_ = nullptr;
        }
    // Pending components have no record yet, so the loops above did not reach them.
    for (auto& r : pendingColliders)
        if (Collider* c = r.Get()) c->bodyIndex_ = -1, c->physics_ = nullptr;
    for (auto& r : pendingBodies)
        if (Rigidbody* b = r.Get()) b->bodyIndex_ = -1, b->physics_ = nullptr;
    for (auto& r : pendingWheels)
        if (WheelCollider* w = r.Get()) w->wheelIndex_ = -1, w->physics_ = nullptr;
    colliders.clear();
    freeColliders.clear();
    bodies.clear();
    freeBodies.clear();
    wheels.clear();
    freeWheels.clear();
    pendingColliders.clear();
    pendingBodies.clear();
    pendingWheels.clear();
    previousPairs.clear();
    currentPairs.clear();
    triggerPairs.clear();
    events.clear();
}

void PhysicsWorld::Impl::Flush() {
    // Bodies first, so that the colliders pending with them find them.
    while (!pendingBodies.empty() || !pendingColliders.empty() || !pendingWheels.empty()) {
        bodyScratch.clear();
        // Swapping lets the creation calls append to the pending lists while the scratch list is
        // walked. Colliders queued by CreateBody are picked up in this same pass, because their
        // list is swapped only afterwards.
        bodyScratch.swap(pendingBodies);
        for (auto& r : bodyScratch)
            if (Rigidbody* rb = r.Get(); rb && rb->bodyIndex_ == kPending) CreateBody(*rb);
        colliderScratch.clear();
        colliderScratch.swap(pendingColliders);
        for (auto& r : colliderScratch)
            if (Collider* c = r.Get(); c && c->bodyIndex_ == kPending) CreateCollider(*c);
        wheelScratch.clear();
        wheelScratch.swap(pendingWheels);
        for (auto& r : wheelScratch)
            if (WheelCollider* w = r.Get(); w && w->wheelIndex_ == kPending) CreateWheel(*w);
    }
    // Only when some body was left out: a flush runs before every ray, and a crowd has many bodies.
    if (!bodiesLeftOut) return;
    bodiesLeftOut = false;
    // Waiting until all colliders are placed means a new body with five solids gets its shape
    // built once, not five times.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].used && !bodies[i].inWorld) RebuildBody(static_cast<int>(i));
}

void PhysicsWorld::Impl::CreateBody(Rigidbody& rb) {
    int index = Allocate(bodies, freeBodies);
    BodyRecord& br = bodies[static_cast<size_t>(index)];
    br.rigidbody = &rb;
    br.id = rb.id();
    rb.bodyIndex_ = index;
    bodiesLeftOut = true;  // in the world from the end of this flush
    const Transform& t = rb.transform();
    // Mass 1 and the placeholder shape only serve construction; RebuildBody sets the real ones.
    // There is no motion state, so PreStep and PostStep carry poses to and from the body
    // themselves.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &placeholder);
    info.m_startWorldTransform = ToBt(t.position(), t.rotation());
    br.body = std::make_unique<btRigidBody>(info);
    // A negative user index tells Resolve that this is a body, to be looked up through the second
    // index.
    br.body->setUserIndex(-1);
    br.body->setUserIndex2(index);
    br.body->setLinearVelocity(ToBt(rb.velocity_));
    br.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    // PreStep takes any difference from these as a move made by the game and teleports the body.
    br.lastLocalPosition = t.localPosition();
    br.lastLocalRotation = t.localRotation();

    // Colliders and wheels below that were static (or on an outer body) now move with this one.
    for (auto& ref : rb.entity().GetComponentsInChildren<Collider>()) {
        Collider* c = ref.Get();
        if (!c || c->physics_ != &owner || c->bodyIndex_ < 0) continue;
        if (c->attachedRigidbody().Get() != &rb) continue;
        // An outer body that held this collider stays in use, so it must be rebuilt without the
        // shape.
        DestroyColliderRecord(c->bodyIndex_, true);
        c->bodyIndex_ = kPending;
        pendingColliders.emplace_back(c);
    }
    for (auto& ref : rb.entity().GetComponentsInChildren<WheelCollider>()) {
        WheelCollider* w = ref.Get();
        if (!w || w->physics_ != &owner || w->wheelIndex_ < 0) continue;
        // No check of the nearest body is needed here: CreateWheel searches the parents again and
        // may pick the same body as before.
        DestroyWheelRecord(w->wheelIndex_);
        w->wheelIndex_ = kPending;
        pendingWheels.emplace_back(w);
    }
}

void PhysicsWorld::Impl::CreateCollider(Collider& c) {
    // Clears the pending mark first, so the early returns below leave the collider plainly without
    // a record.
    c.bodyIndex_ = -1;
    int body = -1;
    if (Rigidbody* rb = c.attachedRigidbody().Get(); rb && rb->physics_ == &owner && rb->bodyIndex_ >= 0)
        body = rb->bodyIndex_;
    const bool isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
    if (isMesh && body >= 0) {
        Log::Warn(c.entity().Path() + " MeshCollider: a mesh collider on a rigid body is ignored");
        return;
    }
    BuiltShape built = BuildShape(c);
    if (!built.shape) {
        Log::Warn(c.entity().Path() + " " + c.TypeName() + ": no shape (" + built.problem + ")");
        return;
    }
    int index = Allocate(colliders, freeColliders);
    ColliderRecord& rec = colliders[static_cast<size_t>(index)];
    rec.collider = &c;
    rec.id = c.id();
    rec.shape = std::move(built.shape);
    rec.mesh = std::move(built.mesh);
    rec.trigger = c.isTrigger;
    rec.body = body;
    // When this is false, PreStep skips the collider, and later moves of its entity do not reach
    // the simulation.
    rec.moves = !c.entity().navigationStatic();
    c.bodyIndex_ = index;

    btTransform pose = ColliderWorldPose(c, &rec.lastWorld);
    if (body >= 0 && !rec.trigger) {
        BodyRecord& br = bodies[static_cast<size_t>(body)];
        const Transform& bt = br.rigidbody->transform();
        // The collider's pose seen from the body, later used as its child transform: with an
        // unrotated body at x = 10 and the collider's centre at x = 12, the local x is 2.
        rec.local = ToBt(bt.position(), bt.rotation()).inverse() * pose;
        br.solids.push_back(index);
        if (br.inWorld) world.removeRigidBody(br.body.get());
        br.inWorld = false;  // rebuilt at the end of the flush
        bodiesLeftOut = true;
        return;
    }
    int group;
    if (rec.trigger) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(rec.shape.get());
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (body >= 0) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet refreshes the bounds of active objects only, as full refreshing is off; a
            // trigger that fell asleep would stop following its body.
            obj->setActivationState(DISABLE_DEACTIVATION);
            bodies[static_cast<size_t>(body)].riders.push_back(index);
            group = kGroupTriggerBody;
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            group = kGroupTriggerStatic;
        }
        obj->setCollisionFlags(obj->getCollisionFlags() | flags);
        rec.object = std::move(obj);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec.shape.get());
        rec.object = std::make_unique<btRigidBody>(info);
        group = kGroupStatic;
    }
    // The pose must be set before the object is added, because adding computes its bounds from it.
    rec.object->setWorldTransform(pose);
    rec.object->setUserIndex(index);
    rec.object->setUserIndex2(body);
    rec.object->setUserIndex3(static_cast<int>(LayerBit(c)));
    if (auto* rigid = btRigidBody::upcast(rec.object.get()))
        world.addRigidBody(rigid, group, MaskOf(group));
    else
        world.addCollisionObject(rec.object.get(), group, MaskOf(group));
}

// A wheel has no Bullet object. UpdateWheels casts a ray for it each step and applies the forces
// to the body noted here.
void PhysicsWorld::Impl::CreateWheel(WheelCollider& w) {
    int index = Allocate(wheels, freeWheels);
    WheelRecord& wr = wheels[static_cast<size_t>(index)];
    wr.wheel = &w;
    w.wheelIndex_ = index;
    Rigidbody* rb = w.entity().GetComponentInParent<Rigidbody>().Get();
    if (rb && rb->physics_ == &owner && rb->bodyIndex_ >= 0) {
        wr.body = rb->bodyIndex_;
        bodies[static_cast<size_t>(wr.body)].wheels.push_back(index);
    }
}

void PhysicsWorld::Impl::DestroyColliderRecord(int index, bool rebuildBody) {
    ColliderRecord& rec = colliders.at(static_cast<size_t>(index));
    // Taken before the record is reset. Old pairs also hold record indices, and this slot may soon
    // serve another collider, so a pair left behind could raise an exit event for the wrong one.
    const uint64_t key = Key(rec.id);
    if (rec.object) world.removeCollisionObject(rec.object.get());
    if (rec.body >= 0) {
        BodyRecord& br = bodies[static_cast<size_t>(rec.body)];
        std::erase(br.riders, index);
        // The erase count is zero for a trigger, so only the loss of a solid causes a rebuild.
        if (std::erase(br.solids, index) && rebuildBody) {
            if (br.inWorld) world.removeRigidBody(br.body.get());
            br.inWorld = false;
            bodiesLeftOut = true;
            RebuildBody(rec.body);  // now, before the shape it used goes away
        }
    }
    if (rec.collider) rec.collider->bodyIndex_ = -1;
    // Its pairs end silently: no exit event for a collider that was switched off or destroyed.
    std::erase_if(previousPairs, [key](const ContactPair& p) { return p.a == key || p.b == key; });
    rec = ColliderRecord{};
    freeColliders.push_back(index);
}

void PhysicsWorld::Impl::DestroyBodyRecord(int index) {
    BodyRecord& br = bodies.at(static_cast<size_t>(index));
    Rigidbody* rb = br.rigidbody;
    if (br.inWorld) world.removeRigidBody(br.body.get());
    br.inWorld = false;
    bodiesLeftOut = true;
    if (rb) {
        // CreateBody reads these back, so a body that is dropped and later registered again
        // resumes its motion.
        rb->velocity_ = FromBt(br.body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(br.body->getAngularVelocity());
    }
    // Its colliders and wheels wait to be placed again (static, or on an outer body), unless they
    // are going away too.
    std::vector<int> riding = br.solids;
    riding.insert(riding.end(), br.riders.begin(), br.riders.end());
    for (int ci : riding) {
        Collider* c = colliders[static_cast<size_t>(ci)].collider;
        colliders[static_cast<size_t>(ci)].body = -1;  // the body is going: nothing to rebuild
        DestroyColliderRecord(ci, false);
        if (c && c->isActiveAndEnabled()) {
            c->bodyIndex_ = kPending;
            pendingColliders.emplace_back(c);
        }
    }
    // A copy, because DestroyWheelRecord erases from the body's own list during the loop.
    std::vector<int> hanging = bodies[static_cast<size_t>(index)].wheels;
    for (int wi : hanging) {
        WheelCollider* w = wheels[static_cast<size_t>(wi)].wheel;
        DestroyWheelRecord(wi);
        if (w && w->isActiveAndEnabled()) {
            w->wheelIndex_ = kPending;
            pendingWheels.emplace_back(w);
        }
    }
    if (rb) rb->bodyIndex_ = -1;
    bodies[static_cast<size_t>(index)] = BodyRecord{};
    freeBodies.push_back(index);
}

void PhysicsWorld::Impl::DestroyWheelRecord(int index) {
    WheelRecord& wr = wheels.at(static_cast<size_t>(index));
    if (wr.body >= 0) std::erase(bodies[static_cast<size_t>(wr.body)].wheels, index);
    if (wr.wheel) wr.wheel->wheelIndex_ = -1;
    wr = WheelRecord{};
    freeWheels.push_back(index);
}

// Compares with the values ConfigureBody last copied. Drag is absent because PostStep reads it
// from the component each step.
bool PhysicsWorld::Impl::SettingsChanged(const BodyRecord& br) const {
    const Rigidbody& rb = *br.rigidbody;
    return rb.mass != br.mass || rb.isKinematic != br.kinematic || rb.useGravity != br.gravity ||
           rb.freezeRotationX != br.freezeX || rb.freezeRotationY != br.freezeY ||
           rb.freezeRotationZ != br.freezeZ;
}

// Needs the final collision shape in place, since the inertia is computed from it.
void PhysicsWorld::Impl::ConfigureBody(BodyRecord& br) {
    const Rigidbody& rb = *br.rigidbody;
    btRigidBody& body = *br.body;
    br.mass = rb.mass;
    br.kinematic = rb.isKinematic;
    br.gravity = rb.useGravity;
    br.freezeX = rb.freezeRotationX;
    br.freezeY = rb.freezeRotationY;
    br.freezeZ = rb.freezeRotationZ;
    // Bullet treats zero mass as immovable, so a dynamic body gets at least 1e-6. The record keeps
    // the raw value: a mass of 0 is stored as 0, and SettingsChanged does not fire at every step.
    const float mass = br.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!br.kinematic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // Read after setMassProps, which sets or clears the static flag by mass; an earlier copy would
    // undo that when written back.
    int flags = body.getCollisionFlags();
    if (br.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The state must be forced, as activate alone does not leave DISABLE_DEACTIVATION.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    if (br.gravity && !br.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        // Without this flag, adding the body to the world would give it the world's gravity again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setAngularFactor(btVector3(br.freezeX ? 0 : 1, br.freezeY ? 0 : 1, br.freezeZ ? 0 : 1));
    body.setDamping(0, 0);  // drag is applied by hand after each step
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::RebuildBody(int index) {
    BodyRecord& br = bodies[static_cast<size_t>(index)];
    if (br.inWorld) world.removeRigidBody(br.body.get());
    btCollisionShape* shape = &placeholder;
    std::unique_ptr<btCompoundShape> compound;
    // One solid exactly at the body's pose can be used directly, without a compound around it.
    if (br.solids.size() == 1 && IsIdentity(colliders[static_cast<size_t>(br.solids[0])].local)) {
        shape = colliders[static_cast<size_t>(br.solids[0])].shape.get();
    } else if (!br.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(br.solids.size()));
        // Children are added in the order of solids, which lets Resolve use a child index as a
        // position in that list.
        for (int ci : br.solids) {
            ColliderRecord& rec = colliders[static_cast<size_t>(ci)];
            compound->addChildShape(rec.local, rec.shape.get());
        }
        shape = compound.get();
    }
    // The body gets its new shape before the next line frees the old compound, so it never points
    // at a freed one.
    br.body->setCollisionShape(shape);
    br.compound = std::move(compound);
    // The body meets what any of its solids' layers meets (the pairs' events are sorted per solid).
    uint32_t layers = 0;
    for (int ci : br.solids) layers |= LayerBit(*colliders[static_cast<size_t>(ci)].collider);
    br.body->setUserIndex3(static_cast<int>(layers));
    ConfigureBody(br);
    int group = br.solids.empty() ? 0 : (br.kinematic ? kGroupKinematic : kGroupDynamic);
    world.addRigidBody(br.body.get(), group, MaskOf(group));
    br.inWorld = true;
}

// Static solids and triggers carry their record index directly. For a compound body with solids
// {7, 4, 9}, child 1 gives 4; without a valid child, as in the wheel rays, the first solid, 7,
// stands for the body. The result is -1 when no collider can be named.
int PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int child) const {
    if (!object) return -1;
    if (object->getUserIndex() >= 0) return object->getUserIndex();
    int b = object->getUserIndex2();
    if (b < 0 || static_cast<size_t>(b) >= bodies.size()) return -1;
    const BodyRecord& br = bodies[static_cast<size_t>(b)];
    if (br.solids.empty()) return -1;
    if (br.compound && child >= 0 && static_cast<size_t>(child) < br.solids.size())
        return br.solids[static_cast<size_t>(child)];
    return br.solids[0];
}

}  // namespace ib
