#pragma once
// An entity that walks the nav mesh. When it starts it is placed on the nearest mesh point and joins
// the world's crowd (NavMesh), which steers it along its path around walls and other agents; after
// each frame's OnFrame its entity's position (and, with updateRotation, its heading) follows the
// crowd. While the agent is in the crowd a Rigidbody on the same entity is made kinematic (restored
// when the agent leaves). Disabling, removing or destroying the agent takes it out of the crowd.
//
// The crowd owns the position: move the entity with Warp, not through its transform.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace ib {

class NavMesh;

class NavAgent : public Behaviour {
public:
    /// How the crowd steers a walking agent around others: Medium samples its velocity carefully,
    /// Low coarsely (for agents far from where the player looks), None leaves it to the crowd's
    /// pushing apart. An agent that stands (no destination, stopped or arrived) is never steered
    /// around others, whatever this says: it only makes way when pushed.
    enum class Avoidance : int32_t { None = 0, Low = 1, Medium = 2 };

    /// Top speed [m/s, >= 0].
    float speed = 3.5f;
    /// Largest change of velocity [m/s², >= 0]; also how hard it brakes.
    float acceleration = 8.0f;
    /// How fast the entity turns to face its motion [degrees/s, >= 0].
    float angularSpeed = 120.0f;
    /// Arrives, and stops steering, this far from the destination along the path [metres, >= 0].
    float stoppingDistance = 0.0f;
    /// Brakes so as to come to rest at the stopping distance; off, it arrives at full speed and
    /// then slows down at `acceleration` (sliding on a little).
    bool autoBraking = true;
    /// Stops moving (brakes at `acceleration`) while keeping its destination and path.
    bool isStopped = false;
    /// Body size for avoidance [metres, > 0]. The mesh itself is baked for NavMeshSurface's radius.
    float radius = 0.5f;
    float height = 2.0f;
    /// The entity stands this far above the mesh point [metres].
    float baseOffset = 0.0f;
    /// Turns the entity toward its velocity at `angularSpeed`.
    bool updateRotation = true;
    Avoidance avoidance = Avoidance::Medium;

    /// Sets a world point to walk to; the path is computed by the crowd during the next update
    /// (pathPending until then). False, changing nothing, when no mesh point lies within a few
    /// metres of `target`. Setting the same point again keeps the current path.
    bool SetDestination(const Vec3& target);
    /// The point last given to SetDestination (as given), or the agent's position without one.
    Vec3 destination() const;
    /// Whether a destination is set and its path is still being computed.
    bool pathPending() const;
    /// Whether the agent follows a path (possibly partial, toward the nearest reachable point).
    bool hasPath() const;
    /// Distance left along the path's corners [metres]: 0 without a destination, infinity while the
    /// path is pending or could not be found. Past the next few corners it counts the remainder as
    /// a straight line, so a long winding path reads a little short until it gets closer.
    float remainingDistance() const;
    /// Current velocity [m/s, world].
    Vec3 velocity() const { return velocity_; }
    /// Moves to the nearest mesh point of `position` at once and clears the path. False when no mesh
    /// point is near or the agent is not in the crowd yet.
    bool Warp(const Vec3& position);
    /// Clears the destination and path; the agent slows to a halt.
    void ResetPath();
    /// Whether the agent is in the crowd (placed on a mesh).
    bool isOnNavMesh() const { return slot_ >= 0; }
    /// Whether the crowd's last update steered it around others (see Avoidance).
    bool avoiding() const { return isOnNavMesh() && appliedAvoidance_ >= 0; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMesh;
    NavMesh* nav_ = nullptr;  // the world's service (lives as long as the world)
    int slot_ = -1;           // crowd slot while in the crowd
    ObjectId joinedAs_;       // our id when we joined (ids read empty once destroyed)
    bool hasDestination_ = false;
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    float remaining_ = 0;  // along the corners, as of the last crowd update
    // The crowd parameters last handed over, to update them only on change.
    float appliedSpeed_ = -1;
    float appliedAcceleration_ = -1;
    float appliedRadius_ = -1;
    float appliedHeight_ = -1;
    int appliedAvoidance_ = -1;  // the crowd's avoidance type, or -1 for none
    // A rigid body made kinematic while in the crowd, and its own setting to restore.
    bool madeKinematic_ = false;
};

}  // namespace ib
