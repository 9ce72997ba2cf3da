#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/ColliderShape.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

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
    for (auto& br : impl_->bodies)
        if (br.used && br.gravity && !br.kinematic) {
            br.body->setGravity(ToBt(g));
            br.body->activate(true);
        }
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size() - impl_->freeColliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size() - impl_->freeBodies.size();
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.bodyIndex_ != -1) return;
    c.physics_ = this;
    c.bodyIndex_ = kPending;
    impl_->pendingColliders.emplace_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.bodyIndex_ == kPending)
        std::erase_if(impl_->pendingColliders, [&c](const Ref<Collider>& r) { return r.Get() == &c; });
    else if (c.bodyIndex_ >= 0)
        impl_->DestroyColliderRecord(c.bodyIndex_, true);
    c.bodyIndex_ = -1;
    c.physics_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.bodyIndex_ != -1) return;
    b.physics_ = this;
    b.bodyIndex_ = kPending;
    impl_->pendingBodies.emplace_back(&b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.bodyIndex_ == kPending)
        std::erase_if(impl_->pendingBodies, [&b](const Ref<Rigidbody>& r) { return r.Get() == &b; });
    else if (b.bodyIndex_ >= 0)
        impl_->DestroyBodyRecord(b.bodyIndex_);
    b.bodyIndex_ = -1;
    b.physics_ = nullptr;
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    if (w.wheelIndex_ != -1) return;
    w.physics_ = this;
    w.wheelIndex_ = kPending;
    impl_->pendingWheels.emplace_back(&w);
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    if (w.wheelIndex_ == kPending)
        std::erase_if(impl_->pendingWheels, [&w](const Ref<WheelCollider>& r) { return r.Get() == &w; });
    else if (w.wheelIndex_ >= 0)
        impl_->DestroyWheelRecord(w.wheelIndex_);
    w.wheelIndex_ = -1;
    w.physics_ = nullptr;
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& b, bool angular) const {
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
    if (v != Vec3(0)) body.activate(true);
}

void PhysicsWorld::TeleportBody(Rigidbody& b) {
    if (b.bodyIndex_ < 0) return;
    BodyRecord& br = impl_->bodies[static_cast<size_t>(b.bodyIndex_)];
    const Transform& t = b.transform();
    btTransform pose = ToBt(t.position(), t.rotation());
    br.body->setWorldTransform(pose);
    if (!br.kinematic) br.body->setInterpolationWorldTransform(pose);
    br.lastLocalPosition = t.localPosition();
    br.lastLocalRotation = t.localRotation();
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
