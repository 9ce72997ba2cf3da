#pragma once
// Private to src/platform/physics: the simulation behind PhysicsWorld. Included only by the folder's
// .cpp files, so no library type reaches a public header.
//
// Records map the simulation's objects back to components: every collision object carries the
// index of its collider record (user index) or of its body record (user index 2), and the bits of
// its collider's layer, or of its solids' layers (user index 3). A record holds a
// raw pointer to its component only while the component is registered: it unregisters in
// OnDisable, which always runs before the component is freed.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace ib {

class Collider;
class Rigidbody;
class WheelCollider;
class World;

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Collision groups: triggers have their own, so rays (which ask for solids only) never see them,
// and static things never pair with static things.
enum CollisionGroup : int {
    kGroupStatic = 1,
    kGroupDynamic = 2,
    kGroupKinematic = 4,
    kGroupTriggerStatic = 8,
    kGroupTriggerBody = 16,
};
constexpr int kSolidGroups = kGroupStatic | kGroupDynamic | kGroupKinematic;
int MaskOf(int group);
// The bit of the collider's layer, as the collision objects carry it.
uint32_t LayerBit(const Collider& c);

constexpr int kPending = -2;  // a component's index while it waits for the next flush

struct ColliderRecord {
    bool used = false;
    Collider* collider = nullptr;
    ObjectId id;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static solids and every trigger
    int body = -1;                              // body record it moves with, or -1 (static)
    bool trigger = false;
    bool moves = true;                               // static: re-read its transform every step
    btTransform local = btTransform::getIdentity();  // pose relative to the body (solids in a body)
    Mat4 lastWorld{1.0f};
    // Behaviours on the entity with a physics hook, rebuilt when the registrations changed.
};

struct BodyRecord {
    bool used = false;
    Rigidbody* rigidbody = nullptr;
    ObjectId id;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> solids;  // collider records in the body's shape, in child order
    std::vector<int> riders;  // trigger records that move with the body
    std::vector<int> wheels;  // wheel records
    bool inWorld = false;
    // The settings last handed to the simulation.
    float mass = 0;
    bool kinematic = false, gravity = true, freezeX = false, freezeY = false, freezeZ = false;
    // The entity's local pose as the body last wrote it: a difference means the game moved it.
    Vec3 lastLocalPosition{0, 0, 0};
    Quat lastLocalRotation{1, 0, 0, 0};
    btVector3 velocityBefore{0, 0, 0};
};

struct WheelRecord {
    bool used = false;
    WheelCollider* wheel = nullptr;
    int body = -1;
    float lastCompression = 0;
};

// One overlapping or touching pair of colliders found after a step; ids ordered (a < b).
struct ContactPair {
    uint64_t a = 0, b = 0;
    int recordA = -1, recordB = -1;
    bool trigger = false;
    Vec3 point{0, 0, 0};
    Vec3 normalTowardA{0, 1, 0};
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameKey(const ContactPair& o) const { return a == o.a && b == o.b; }
};

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct PhysicsEvent {
    EventKind kind = EventKind::TriggerEnter;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vec3 point{0, 0, 0};
    Vec3 normalTowardA{0, 1, 0};
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

// Keeps a body's own colliders and triggers apart before any pair is made.
struct OwnBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Hands trigger pairs to the world's overlap test instead of contact generation; solid pairs go
// through the library's own near phase.
struct TriggerAwareDispatcher : btCollisionDispatcher {
    TriggerAwareDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl);
    PhysicsWorld::Impl& impl;
};

// The library's tree broadphase, with boxes reaching ahead of kinematic bodies, counting how often
// moving bounds leave their box in the tree (and are taken out and put back in) against how often
// they are handed over.
struct TreeBroadphase : btDbvtBroadphase {
    // How far a kinematic body's box reaches ahead of it, in half sizes of the body.
    static constexpr btScalar kKinematicLookahead = 1;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    size_t moves = 0, reinserts = 0;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    TriggerAwareDispatcher dispatcher{&config, *this};
    OwnBodyFilter ownBodyFilter;
    TreeBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.25f};  // the shape of a body without solid colliders (pairs with nothing)

    std::vector<ColliderRecord> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRecord> bodies;
    std::vector<int> freeBodies;
    std::vector<WheelRecord> wheels;
    std::vector<int> freeWheels;
    std::vector<Ref<Collider>> pendingColliders;
    std::vector<Ref<Rigidbody>> pendingBodies;
    std::vector<Ref<WheelCollider>> pendingWheels;
    std::vector<Ref<Collider>> colliderScratch;
    std::vector<Ref<Rigidbody>> bodyScratch;
    std::vector<Ref<WheelCollider>> wheelScratch;

    std::vector<ContactPair> previousPairs, currentPairs;
    std::vector<ContactPair> triggerPairs;  // found by the overlap test during the last step
    size_t triggerTests = 0;                // trigger pairs tested during the last step
    std::vector<PhysicsEvent> events;
    bool bodiesLeftOut = false;  // some used body is not in the simulation: the next flush adds it
    std::vector<Ref<Behaviour>> listenerScratch;

    // Registration (PhysicsWorld.cpp).
    void Flush();
    void CreateBody(Rigidbody& rb);
    void CreateCollider(Collider& c);
    void CreateWheel(WheelCollider& w);
    void DestroyColliderRecord(int index, bool rebuildBody);
    void DestroyBodyRecord(int index);
    void DestroyWheelRecord(int index);
    void RebuildBody(int index);
    void ConfigureBody(BodyRecord& br);
    bool SettingsChanged(const BodyRecord& br) const;
    void DropAll();
    // The collider record behind a simulation object and a child index of its shape, or -1.
    int Resolve(const btCollisionObject* object, int child) const;

    // The step (PhysicsStep.cpp).
    void PreStep();
    void UpdateWheels(float dt);
    void PostStep(float dt);
    void GatherContacts();
    // A trigger pair met in the near phase: tested for overlap when a listener on either side hears it.
    void TestTriggerPair(const btCollisionObject* a, const btCollisionObject* b);
    // Adds the pair of collider records r0, r1 to `out` unless it can never raise an event.
    void AddPair(int r0, int r1, const btVector3& point, const btVector3& normalOnB, float distance,
                 std::vector<ContactPair>& out) const;
    void Dispatch(World& world);
    void Deliver(Collider& self, Collider& other, const PhysicsEvent& e, bool selfIsA);
};

}  // namespace ib
