#pragma once
// Colliders: box, sphere, capsule and static triangle mesh. Centre and size are in the entity's own
// space and follow its transform (also through parents). A collider on an entity with a Rigidbody, or
// on a descendant of one, moves with that body (compound); otherwise it is static.
//
// Static colliders are re-read from their transform every physics step unless their entity is
// marked navigationStatic (level geometry that never moves). Shapes are built when the collider is
// enabled: to apply a new size or scale, disable and enable it again.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger reports overlaps (enter/stay/exit) and never blocks or is hit by ray casts.
    bool isTrigger = false;
    /// Centre in the entity's space.
    Vec3 center{0, 0, 0};

    /// The rigid body this collider moves with (on its entity or the nearest ancestor), or empty.
    Ref<Rigidbody> attachedRigidbody() const;
    /// Appends the collider's surface in world space as triangles (three indices into `vertices`
    /// per triangle, offset by the vertices already there), wound so that cross(b - a, c - a) points
    /// out of the solid: nav-mesh baking takes the up-facing ones as floor. Spheres and capsules are
    /// tessellated coarsely.
    virtual void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    /// Draws the collider's wire shape.
    void OnDrawGizmos(Gizmos& gizmos) override;

protected:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;  // set while registered or waiting to be
    int bodyIndex_ = -1;               // the physics world's record of this collider; -1 while none
};

class BoxCollider : public Collider {
public:
    /// Full extents along the entity's axes [metres].
    Vec3 size{1, 1, 1};
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

class SphereCollider : public Collider {
public:
    /// [metres, > 0], scaled by the largest axis of the entity's scale.
    float radius = 0.5f;
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

class CapsuleCollider : public Collider {
public:
    /// [metres, > 0]
    float radius = 0.5f;
    /// Total height including the caps [metres]; at most 2 × radius gives a sphere.
    float height = 2.0f;
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

/// A static triangle mesh (never on a rigid body: there it is ignored with a warning). Its shape
/// comes from the inline vertex and index lists; `mesh` names an asset in assets/meshes/ for the
/// scene files (not loaded here).
class MeshCollider : public Collider {
public:
    std::string mesh;
    std::vector<Vec3> vertices;  // in the entity's space
    std::vector<int> triangles;  // three indices per triangle
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace ib
