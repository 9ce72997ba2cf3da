// The fixed step of PhysicsWorld: following the entities, simulating, writing poses back, and
// turning the simulation's contacts into trigger and collision hooks after the step.

#include <algorithm>
#include <cmath>

#include "platform/core/Hooks.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace ib {
namespace {
// Runs one physics step from game state to hooks. Records are flushed, entity moves and forces go
// into Bullet, wheels add their forces, and the world advances by dt; then poses are written back,
// contacts are reduced to one pair for two colliders, and the pairs are compared with the last
// step's to make events. Trigger pairs arrive during the simulation itself, solid ones are read
// from Bullet's manifolds after it. Handlers run last, from a finished event list, because they
// may change the components the earlier stages walk over.
constexpr uint32_t kPhysicsHooks =
    kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit | kHookCollisionEnter;
// A solid contact counts from this separation on [metres]: resting contacts hover around zero.
constexpr float kContactSlop = 0.01f;

// Must stay the same as Key in PhysicsRecords.cpp: DestroyColliderRecord finds a collider's old
// pairs by the keys made here.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

void PhysicsWorld::FixedStep(World& world, float dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    m.Flush();
    m.PreStep();
    // Wheels come after PreStep, so they push bodies that already have their new poses, and before
    // the simulation, which uses up the forces.
    m.UpdateWheels(dt);
    // Emptied before the simulation, because the near phase fills the list through TestTriggerPair
    // while it runs.
    m.triggerPairs.clear();
    m.triggerTests = 0;
    m.world.stepSimulation(dt, 0);  // exactly one step of dt
    m.PostStep(dt);
    m.GatherContacts();
    m.Dispatch(world);
}

void PhysicsWorld::Impl::PreStep() {
    for (auto& br : bodies) {
        if (!br.used) continue;
        Rigidbody& rb = *br.rigidbody;
        btRigidBody& body = *br.body;
        if (SettingsChanged(br)) {
            world.removeRigidBody(&body);
            br.inWorld = false;
            bodiesLeftOut = true;
            RebuildBody(static_cast<int>(&br - bodies.data()));
        }
        const Transform& t = rb.transform();
        if (br.kinematic) {
            // Moved by its entity: the simulation derives its velocity from the move.
            body.setWorldTransform(ToBt(t.position(), t.rotation()));
        } else if (t.localPosition() != br.lastLocalPosition || t.localRotation() != br.lastLocalRotation) {
            btTransform pose = ToBt(t.position(), t.rotation());
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            br.lastLocalPosition = t.localPosition();
            br.lastLocalRotation = t.localRotation();
        }
        if (!br.kinematic && (rb.force_ != Vec3(0) || rb.torque_ != Vec3(0))) {
            body.applyCentralForce(ToBt(rb.force_));
            body.applyTorque(ToBt(rb.torque_));
            body.activate(true);
        }
        rb.force_ = Vec3(0);
        rb.torque_ = Vec3(0);
        br.velocityBefore = body.getLinearVelocity();
        // Triggers riding on the body follow their own entities (a hit box on an animated hand).
        for (int ci : br.riders) {
            ColliderRecord& rec = colliders[static_cast<size_t>(ci)];
            const Collider& c = *rec.collider;
            const Transform& ct = c.transform();
            rec.object->setWorldTransform(ToBt(ct.TransformPoint(c.center), ct.rotation()));
            // A layer changed in play applies from this step to pairs that begin to overlap.
            if (const int layer = static_cast<int>(LayerBit(c)); rec.object->getUserIndex3() != layer)
                rec.object->setUserIndex3(layer);
        }
    }
    // Static colliders moved by the game since the last step.
    for (auto& rec : colliders) {
        if (!rec.used || rec.body >= 0 || !rec.moves) continue;
        const Collider& c = *rec.collider;
        Mat4 m = c.transform().LocalToWorld();
        if (m == rec.lastWorld) continue;
        rec.lastWorld = m;
        rec.object->setWorldTransform(ToBt(Vec3(m * Vec4(c.center, 1.0f)), c.transform().rotation()));
        world.updateSingleAabb(rec.object.get());
    }
}

void PhysicsWorld::Impl::PostStep(float dt) {
    for (auto& br : bodies) {
        if (!br.used || br.kinematic || !br.body->isActive()) continue;
        btRigidBody& body = *br.body;
        Rigidbody& rb = *br.rigidbody;
        Transform& t = rb.transform();
        const btTransform& pose = body.getWorldTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // Read back after writing, since the conversion to local values can round; PreStep
        // compares exactly and would otherwise see a game move.
        br.lastLocalPosition = t.localPosition();
        br.lastLocalRotation = t.localRotation();
        // With drag 2 and a step of 0.02 the velocity keeps 0.96 of itself. The floor at 0 stops a
        // large drag, such as 100, from reversing it.
        if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - rb.drag * dt));
        if (rb.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1 - rb.angularDrag * dt));
    }
}

void PhysicsWorld::Impl::AddPair(int r0, int r1, const btVector3& point, const btVector3& normalOnB,
                                 float distance, std::vector<ContactPair>& out) const {
    if (r0 < 0 || r1 < 0 || r0 == r1) return;
    const ColliderRecord& c0 = colliders[static_cast<size_t>(r0)];
    const ColliderRecord& c1 = colliders[static_cast<size_t>(r1)];
    if (c0.body >= 0 && c0.body == c1.body) return;  // a body never meets itself
    // A body with solids on several layers pairs as one; its solids' events keep to their layers.
    if (c0.collider && c1.collider &&
        !Layers::Collide(c0.collider->entity().layer(), c1.collider->entity().layer()))
        return;
    const bool trigger = c0.trigger || c1.trigger;
    if (distance > (trigger ? 0.0f : kContactSlop)) return;
    if (!trigger) {
        // Solid contacts count when a dynamic body takes part.
        bool dyn0 = c0.body >= 0 && !bodies[static_cast<size_t>(c0.body)].kinematic;
        bool dyn1 = c1.body >= 0 && !bodies[static_cast<size_t>(c1.body)].kinematic;
        if (!dyn0 && !dyn1) return;
    }
    ContactPair pair;
    uint64_t k0 = Key(c0.id), k1 = Key(c1.id);
    const bool first0 = k0 < k1;
    pair.a = first0 ? k0 : k1;
    pair.b = first0 ? k1 : k0;
    pair.recordA = first0 ? r0 : r1;
    pair.recordB = first0 ? r1 : r0;
    pair.trigger = trigger;
    pair.point = FromBt(point);
    // The normal points from body 1 toward body 0.
    pair.normalTowardA = FromBt(first0 ? normalOnB : -normalOnB);
    out.push_back(pair);
}

void PhysicsWorld::Impl::GatherContacts() {
    currentPairs.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // The point's index names the child of a compound, so Resolve can tell which of the
            // body's colliders was touched.
            AddPair(Resolve(manifold->getBody0(), pt.m_index0), Resolve(manifold->getBody1(), pt.m_index1),
                    (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, pt.m_normalWorldOnB,
                    pt.getDistance(), currentPairs);
        }
    }
    // Grown by doubling, as push_back grows: a range insert would grow it to the exact size, again at
    // every new high of the pile's contacts.
    const size_t need = currentPairs.size() + triggerPairs.size();
    if (need > currentPairs.capacity()) currentPairs.reserve(std::max(need, 2 * currentPairs.capacity()));
    currentPairs.insert(currentPairs.end(), triggerPairs.begin(), triggerPairs.end());
    // Sorting brings equal pairs together and sets the order the merge below needs. A box resting
    // on four corners gives four contacts but one pair, with the point of just one of them.
    std::sort(currentPairs.begin(), currentPairs.end());
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                   [](const ContactPair& x, const ContactPair& y) { return x.SameKey(y); }),
                       currentPairs.end());

    events.clear();
    auto emit = [&](EventKind kind, const ContactPair& p) {
        // Record indices in previousPairs still hold, because DestroyColliderRecord removes the
        // pairs of a record before its slot can be reused.
        const ColliderRecord& a = colliders[static_cast<size_t>(p.recordA)];
        const ColliderRecord& b = colliders[static_cast<size_t>(p.recordB)];
        PhysicsEvent e;
        e.kind = kind;
        e.a = Ref<Collider>(a.collider);
        e.b = Ref<Collider>(b.collider);
        if (a.body >= 0) {
            const BodyRecord& br = bodies[static_cast<size_t>(a.body)];
            e.bodyA = Ref<Rigidbody>(br.rigidbody);
            e.velocityA = FromBt(br.velocityBefore);
        }
        if (b.body >= 0) {
            const BodyRecord& br = bodies[static_cast<size_t>(b.body)];
            e.bodyB = Ref<Rigidbody>(br.rigidbody);
            e.velocityB = FromBt(br.velocityBefore);
        }
        e.point = p.point;
        e.normalTowardA = p.normalTowardA;
        events.push_back(e);
    };
    // Both lists are sorted: one merge finds the pairs that began, went on and ended.
    size_t i = 0, j = 0;
    while (i < currentPairs.size() || j < previousPairs.size()) {
        // With previous pairs {1, 2} and current {1, 3}, 1 went on, 2 ended and 3 began. Solid
        // pairs report just their beginning.
        if (j == previousPairs.size() || (i < currentPairs.size() && currentPairs[i] < previousPairs[j])) {
            const ContactPair& p = currentPairs[i++];
            emit(p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p);
        } else if (i == currentPairs.size() || previousPairs[j] < currentPairs[i]) {
            const ContactPair& p = previousPairs[j++];
            if (p.trigger) emit(EventKind::TriggerExit, p);
        } else {
            const ContactPair& p = currentPairs[i++];
            ++j;
            if (p.trigger) emit(EventKind::TriggerStay, p);
        }
    }
    previousPairs.swap(currentPairs);
}

void PhysicsWorld::Impl::Dispatch(World& w) {
    // Handlers may destroy, disable or create anything: every event re-checks its colliders, and
    // registrations made meanwhile wait for the next flush.
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, since a handler could lead to DropAll, which clears the list.
        const PhysicsEvent e = events[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).Get();
            Collider* other = (side == 0 ? e.b : e.a).Get();
            // A collider or its record is gone, so neither side hears any more of this event. An
            // inactive self merely misses its own turn.
            if (!self || !other || self->bodyIndex_ < 0 || other->bodyIndex_ < 0) break;
            if (!self->entity().activeInHierarchy()) continue;
            Deliver(*self, *other, e, side == 0);
        }
    }
    (void)w;
}

void PhysicsWorld::Impl::Deliver(Collider& self, Collider& other, const PhysicsEvent& e, bool selfIsA) {
    // The listeners are read from the entity at delivery, so behaviours added at any time hear it.
    listenerScratch.clear();
    Entity& listener = self.entity();
    // The listeners are collected first as references, so a handler may add or destroy components
    // without upsetting the walk.
    for (size_t i = 0; i < listener.componentCount(); ++i)
        if (Component* c = listener.componentAt(i); c && (c->type().hooks & kPhysicsHooks))
            if (auto* b = dynamic_cast<Behaviour*>(c)) listenerScratch.emplace_back(b);
    uint32_t bit = 0;
    const char* name = "";
    switch (e.kind) {
        case EventKind::TriggerEnter:
            bit = kHookTriggerEnter, name = "OnTriggerEnter";
            break;
        case EventKind::TriggerStay:
            bit = kHookTriggerStay, name = "OnTriggerStay";
            break;
        case EventKind::TriggerExit:
            bit = kHookTriggerExit, name = "OnTriggerExit";
            break;
        case EventKind::CollisionEnter:
            bit = kHookCollisionEnter, name = "OnCollisionEnter";
            break;
    }
    Ref<Collider> otherRef(&other);
    for (size_t k = 0; k < listenerScratch.size(); ++k) {
        Behaviour* b = listenerScratch[k].Get();
        // Checked again for each listener, because the one before it may have destroyed or
        // switched off this behaviour.
        if (!b || !(b->type().hooks & bit) || !b->entity().activeInHierarchy()) continue;
        Collider* o = otherRef.Get();
        if (!o) return;  // an earlier handler destroyed the other side
        World& w = b->world();
        if (e.kind == EventKind::CollisionEnter) {
            Collision c;
            c.collider = otherRef;
            c.rigidbody = selfIsA ? e.bodyB : e.bodyA;
            c.entity = Ref<Entity>(&o->entity());
            c.point = e.point;
            // Toward self, and the velocity below is self relative to other: if A falls at 5 onto
            // a resting B, A gets (0, -5, 0) and B gets (0, 5, 0).
            c.normal = selfIsA ? e.normalTowardA : -e.normalTowardA;
            c.relativeVelocity = selfIsA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            w.Guard(*b, name, [&] { b->OnCollisionEnter(c); });
        } else if (e.kind == EventKind::TriggerEnter) {
            w.Guard(*b, name, [&] { b->OnTriggerEnter(*o); });
        } else if (e.kind == EventKind::TriggerStay) {
            w.Guard(*b, name, [&] { b->OnTriggerStay(*o); });
        } else {
            w.Guard(*b, name, [&] { b->OnTriggerExit(*o); });
        }
    }
}

// --- Wheels -----------------------------------------------------------------------------------------

namespace {
// The closest solid hit below a wheel, skipping the wheel's own body.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & kSolidGroups)) return false;
        return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self_;
    }
    const btCollisionObject* self_;
};
}  // namespace

void PhysicsWorld::Impl::UpdateWheels(float dt) {
    for (auto& wr : wheels) {
        if (!wr.used) continue;
        WheelCollider& w = *wr.wheel;
        w.grounded_ = false;
        if (wr.body < 0 || !w.entity().activeInHierarchy()) {
            w.compression_ = 0;
            continue;
        }
        BodyRecord& br = bodies[static_cast<size_t>(wr.body)];
        btRigidBody& body = *br.body;
        const Transform& t = w.transform();
        const Vec3 mount = t.position();
        const Vec3 up = t.up();
        const float travel = std::max(0.0f, w.suspensionDistance);
        const float radius = std::max(1e-3f, w.radius);
        // The ray ends where the tyre would touch with the spring fully out: travel 0.3 and radius
        // 0.35 give 0.65.
        const float reach = travel + radius;
        WheelRay ray(ToBt(mount), ToBt(mount - up * reach), &body);
        world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        Quat steer = t.rotation() * Math::AngleAxis(w.steerAngle, Axis::Up);
        Vec3 forward = steer * Axis::Forward;
        float rollSpeed = 0;
        if (ray.hasHit()) {
            int rec = Resolve(ray.m_collisionObject, -1);
            Collider* ground = rec >= 0 ? colliders[static_cast<size_t>(rec)].collider : nullptr;
            if (ground && ground->alive() &&
                (Layers::DefaultRaycastMask() >> (ground->entity().layer() & 31) & 1u)) {
                w.grounded_ = true;
            }
        }
        if (w.grounded_) {
            const float distance = ray.m_closestHitFraction * reach;
            // A hit at fraction 0.8 of a reach of 0.65 is 0.52 away, so the spring is pressed by
            // 0.13. It is capped at the travel.
            const float compression = std::clamp(reach - distance, 0.0f, travel);
            const Vec3 normal = glm::normalize(FromBt(ray.m_hitNormalWorld));
            const Vec3 contact = FromBt(ray.m_hitPointWorld);
            const Vec3 com = FromBt(body.getCenterOfMassPosition());
            // The damper works on the mount's velocity along the contact normal now, not on the
            // change of compression since the last step: a damper that lags a step feeds energy in.
            const Vec3 mountVelocity = FromBt(body.getVelocityInLocalPoint(ToBt(mount - com)));
            const float speed = -glm::dot(mountVelocity, normal);
            // Held at 0 or above, so the suspension pushes the body but does not pull it to the
            // ground.
            const float load = std::max(0.0f, w.spring * compression + w.damper * speed);
            wr.lastCompression = compression;
            w.compression_ = compression;

            const Vec3 rel = contact - com;
            const Vec3 v = FromBt(body.getVelocityInLocalPoint(ToBt(rel)));
            Vec3 fwd = forward - normal * glm::dot(forward, normal);
            fwd = glm::length(fwd) > 1e-6f ? glm::normalize(fwd) : forward;
            const Vec3 side = glm::cross(normal, fwd);
            const float vf = glm::dot(v, fwd), vs = glm::dot(v, side);
            rollSpeed = vf;

            // The share of the body's mass this wheel stops within a step.
            const float invMass = body.getInvMass();
            // A body of 1200 kg on four wheels gives 300 each. A kinematic body has no inverse
            // mass and gets 0, which turns off braking and side force.
            const float share =
                invMass > 0 ? 1.0f / invMass / static_cast<float>(std::max<size_t>(1, br.wheels.size())) : 0;
            float drive = w.motorTorque / radius;
            const float brakeMax = std::max(0.0f, w.brakeTorque) / radius;
            // Braking is limited to the force that stops this share within the step, 30000 for a
            // share of 300 at 2 m/s and a step of 0.02, so the brake does not throw the wheel into
            // reverse.
            drive -= std::copysign(std::min(brakeMax, std::abs(vf) * share / dt), vf);
            float lateral = -vs * share / dt * Math::Clamp01(w.sidewaysGrip);
            const float grip = load * 1.2f;  // friction limit
            // The limit follows the load, so a wheel with no load has no side grip.
            lateral = std::clamp(lateral, -grip, grip);
            // Suspension at the mount; tyre forces at the contact, lifted toward the centre of mass
            // so that cornering does not roll the body over.
            const Vec3 tyreAt = rel - up * (glm::dot(rel, up) * 0.9f);
            body.applyForce(ToBt(normal * load), ToBt(mount - com));
            // With the contact 0.5 below the centre of mass, these forces act just 0.05 below it.
            body.applyForce(ToBt(fwd * drive + side * lateral), ToBt(tyreAt));
            if (load > 0 || drive != 0) body.activate(true);
        } else {
            wr.lastCompression = 0;
            w.compression_ = 0;
            // Turns rpm back into surface speed, less 1 percent per step: 600 rpm becomes 594.
            rollSpeed = w.rpm_ / 60.0f * 2 * Math::Pi * radius * 0.99f;  // a lifted wheel coasts down
        }
        w.spin_ = std::fmod(w.spin_ + rollSpeed / radius * dt, 2 * Math::Pi);
        w.rpm_ = rollSpeed / radius / (2 * Math::Pi) * 60.0f;
    }
}

}  // namespace ib
