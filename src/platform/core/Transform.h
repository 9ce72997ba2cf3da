#pragma once
// An entity's place: local position, rotation and scale relative to its parent; world values derived
// and cached until this entity or an ancestor moves (a change marks the subtree below it stale).

#include "platform/math/Math.h"

namespace ib {

class Entity;
class World;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(Entity& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Entity& entity() const { return *owner_; }
    /// The parent's transform, or null at the root.
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkStale();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        MarkStale();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkStale();
    }
    /// All three local values at once (a pose applied to a model's nodes), marking the subtree once.
    void SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s) {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
        localScale_ = s;
        MarkStale();
    }
    /// Local rotation as Euler angles [degrees].
    Vec3 localEulerAngles() const { return Math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    /// World position.
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    /// World rotation.
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return Math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::Euler(degrees)); }
    /// Scale in world space, ignoring skew.
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    /// World directions of the local axes (unit length).
    Vec3 forward() const { return rotation() * Axis::Forward; }
    Vec3 right() const { return rotation() * Axis::Right; }
    Vec3 up() const { return rotation() * Axis::Up; }
    /// Turns so that forward points along `direction` (world); a zero direction changes nothing.
    void SetForward(const Vec3& direction);

    /// Turns so that forward points at `target` (world), keeping up as close to `worldUp` as it can.
    void LookAt(const Vec3& target, const Vec3& worldUp = Axis::Up);
    /// Moves by `delta`, in world axes or the entity's own.
    void Translate(const Vec3& delta, Space space = Space::Self);
    /// Rotates by Euler angles [degrees], about world axes or the entity's own.
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const { return Pose().matrix; }
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    /// Local point → world point (position, rotation and scale).
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Local direction → world direction (rotation only).
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    /// Local vector → world vector (rotation and scale).
    Vec3 TransformVector(const Vec3& local) const;

private:
    friend class Entity;
    friend class World;
    // Forgets the cached world values here and below (moved, or given another parent).
    void MarkStale();

    // World values, valid while `fresh`; a fresh transform always has fresh ancestors.
    struct WorldPose {
        Mat4 matrix{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const WorldPose& Pose() const {
        if (!fresh_) Refresh();
        return world_;
    }
    void Refresh() const;

    Entity* owner_;
    mutable WorldPose world_;
    mutable bool fresh_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace ib
