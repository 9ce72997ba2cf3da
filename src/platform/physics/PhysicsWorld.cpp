/*
 * Connects colliders, rigid bodies and wheels to the Bullet simulation and passes body state both
 * ways. A component's index tells where it stands: -1 when unregistered, kPending while it waits,
 * zero or more once it has a record. Enlist and Discharge make those changes for all three kinds.
 * The body functions test the same index, so a body without a record falls back to its own fields
 * or is left alone.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/ColliderShape.h"

namespace ib {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* p = world.GetService<PhysicsWorld>()) return *p;
    return world.AddService(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::BeforeClear(World&) {
    impl_->DropAll();
}

Vec3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->world.setGravity(ToBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so the dynamic bodies that use gravity
    // get the new value here and are woken to react to it.
    for (auto& br : impl_->bodies)
        if (br.used && br.gravity && !br.kinematic) {
            br.body->setGravity(ToBt(g));
            br.body->activate(true);
        }
}

size_t PhysicsWorld::colliderCount() const {
    // Freed slots stay in the vector: 10 slots with 3 free count as 7. Pending colliders have no
    // slot yet and are not counted.
    return impl_->colliders.size() - impl_->freeColliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size() - impl_->freeBodies.size();
}

namespace {

// Colliders, bodies and wheels join alike: each waits in its pending list, with the pending index,
// until the next step builds its Bullet record.
template <typename T>
void Enlist(T& component, int& index, PhysicsWorld*& owner, PhysicsWorld& world,
            std::vector<Ref<T>>& pending) {
    // Already pending or recorded: a second call must not queue the component twice.
    if (index != -1) return;
    owner = &world;
    index = kPending;
    pending.emplace_back(&component);
}

// And leave alike: out of the pending list, or their record dropped.
template <typename T, typename DropRecord>
void Discharge(T& component, int& index, PhysicsWorld*& owner, std::vector<Ref<T>>& pending,
               DropRecord drop) {
    if (index == kPending)
        std::erase_if(pending, [&component](const Ref<T>& r) { return r.Get() == &component; });
    else if (index >= 0)
        drop(index);
    // With the index back at -1, a repeated call finds nothing to erase or drop.
    index = -1;
    owner = nullptr;
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
    Enlist(c, c.bodyIndex_, c.physics_, *this, impl_->pendingColliders);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Discharge(c, c.bodyIndex_, c.physics_, impl_->pendingColliders,
              [this](int index) { impl_->DestroyColliderRecord(index, true); });
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    Enlist(b, b.bodyIndex_, b.physics_, *this, impl_->pendingBodies);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    Discharge(b, b.bodyIndex_, b.physics_, impl_->pendingBodies,
              [this](int index) { impl_->DestroyBodyRecord(index); });
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    Enlist(w, w.wheelIndex_, w.physics_, *this, impl_->pendingWheels);
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    Discharge(w, w.wheelIndex_, w.physics_, impl_->pendingWheels,
              [this](int index) { impl_->DestroyWheelRecord(index); });
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& b, bool angular) const {
    // Negative covers both -1 and kPending; the component's stored velocity answers until a record
    // exists.
    if (b.bodyIndex_ < 0) return angular ? b.angularVelocity_ : b.velocity_;
    const btRigidBody& body = *impl_->bodies[static_cast<size_t>(b.bodyIndex_)].body;
    return FromBt(angular ? body.getAngularVelocity() : body.getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& b, const Vec3& v, bool angular) {
    (angular ? b.angularVelocity_ : b.velocity_) = v;
    if (b.bodyIndex_ < 0) return;
    btRigidBody& body = *impl_->bodies[static_cast<size_t>(b.bodyIndex_)].body;
    if (angular)
        body.setAngularVelocity(ToBt(v));
    else
        body.setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a Bullet body by itself. Zero is left out, so stopping a
    // sleeping body lets it sleep on.
    if (v != Vec3(0)) body.activate(true);
}

void PhysicsWorld::TeleportBody(Rigidbody& b) {
    if (b.bodyIndex_ < 0) return;
    BodyRecord& br = impl_->bodies[static_cast<size_t>(b.bodyIndex_)];
    const Transform& t = b.transform();
    btTransform pose = ToBt(t.position(), t.rotation());
    br.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and
    // its new pose, so that gap is kept. A dynamic body has it closed, since its jump is not
    // motion.
    if (!br.kinematic) br.body->setInterpolationWorldTransform(pose);
    // Recorded as the body's own pose, or the next comparison would take this teleport for a move
    // made by the game.
    br.lastLocalPosition = t.localPosition();
    br.lastLocalRotation = t.localRotation();
    // Refreshes the bounding box now, so that queries made before the next step find the body in
    // its new place.
    if (br.inWorld) impl_->world.updateSingleAabb(br.body.get());
    br.body->activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& b) const {
    if (b.bodyIndex_ < 0) return false;
    return impl_->bodies[static_cast<size_t>(b.bodyIndex_)].body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& b) {
    if (b.bodyIndex_ >= 0) impl_->bodies[static_cast<size_t>(b.bodyIndex_)].body->activate(true);
}

}  // namespace ib
