#pragma once
// The world's physics service: owns the simulation, keeps it in step with the colliders, rigid
// bodies and wheels of the scene, and after every fixed step delivers the trigger and collision
// hooks to the behaviours on the entities involved. Created by the first physics component enabled
// in a world (PhysicsWorld::Of). The simulation library stays behind Impl.
//
// One fixed step: registrations made since the last step are applied → kinematic bodies and moved
// static colliders follow their entities → wheels → simulate exactly dt → dynamic bodies write
// their poses back → drag → trigger enter/stay/exit and collision enter are dispatched.
//
// Hooks go to every behaviour on the collider's own entity that overrides them (enabled or not,
// while the entity is active): enter once when a pair begins, stay on each later step, exit when it
// ends; a pair whose collider is disabled or destroyed ends without an exit. Trigger pairs need a
// rigid body (kinematic counts) on at least one side; collision enter needs a dynamic one. A body's
// own colliders and triggers never pair with each other, and a trigger pair is tested (for overlap
// only, no contact points) while a behaviour on one of its two entities overrides a trigger hook.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Service.h"
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace ib {

class Collider;
class Rigidbody;
class WheelCollider;
class World;

class PhysicsWorld : public Service {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics service of `world`, added when it has none.
    static PhysicsWorld& Of(World& world);

    /// One fixed step of `dt` game seconds [> 0]; the world calls it after OnPhysicsStep.
    void FixedStep(World& world, float dt) override;
    /// Drops every body at once before a scene unload tears the components down.
    void BeforeClear(World& world) override;

    /// See Physics::Raycast; `direction` need not be unit length.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);
    /// See Physics::RaycastAll.
    size_t RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      std::vector<RaycastHit>& hits);

    /// [m/s²]
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    /// Counts, for tests and dumps: colliders and bodies in the simulation.
    size_t colliderCount() const;
    size_t bodyCount() const;

    /// What the last step's collision detection did (and the broadphase's running counts), for tests
    /// and benchmarks.
    struct PairStats {
        size_t broadphasePairs = 0;  // bounding boxes that overlap and may pair
        size_t manifolds = 0;        // contact manifolds (solid pairs in contact generation)
        size_t triggerTests = 0;     // trigger pairs given an overlap test
        // Since the world began: moved bounds handed to the broadphase, and of those the ones that
        // left their box in its tree and were put back in (the rest cost next to nothing).
        size_t boundsMoves = 0, boundsReinserts = 0;
    };
    PairStats pairStats() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;

    // Called by the components from OnEnable/OnDisable; a registration takes effect at the next
    // step or query.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);
    // Body state, for Rigidbody.
    Vec3 BodyVelocity(const Rigidbody& b, bool angular) const;
    void SetBodyVelocity(Rigidbody& b, const Vec3& v, bool angular);
    void TeleportBody(Rigidbody& b);
    bool BodySleeping(const Rigidbody& b) const;
    void WakeBody(Rigidbody& b);

    std::unique_ptr<Impl> impl_;
};

}  // namespace ib
