/*
 * Derives world poses on demand from the stored local values. A local setter marks the subtree
 * stale, and the next world read climbs to the nearest fresh ancestor and fills the caches on the
 * way back down. World setters convert their value into the parent's space and store it through
 * the local setters.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"

namespace ib {

Transform* Transform::parent() const {
    Entity* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::LocalMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2 and position (1,0,0), the
    // point (3,0,0) lands at (7,0,0).
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::MarkStale() {
    if (!fresh_) return;  // already stale, and so is everything below it
    fresh_ = false;
    for (const auto& child : owner_->children_) child->transform_.MarkStale();
}

void Transform::Refresh() const {
    if (const Transform* p = parent()) {
        // Pose refreshes the parent first, which keeps ancestors of a fresh transform fresh;
        // MarkStale's early return relies on that.
        const WorldPose& up = p->Pose();
        world_.matrix = up.matrix * LocalMatrix();
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = LocalMatrix();
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    fresh_ = true;
}

Vec3 Transform::position() const {
    return parent() ? Vec3(Pose().matrix[3]) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    return Pose().rotation;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    // With a parent turned 90 degrees about up and 120 wanted, the local turn becomes 30.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    return Pose().scale;
}

void Transform::SetForward(const Vec3& direction) {
    if (glm::length(direction) < 1e-9f) return;
    SetRotation(Math::LookRotation(direction, Axis::Up));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    if (glm::length(d) < 1e-9f) return;
    SetRotation(Math::LookRotation(d, worldUp));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // Own axes are rotated but not scaled: a delta of (0,0,2) moves 2 units even at scale 3.
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the entity's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::TransformVector(const Vec3& local) const {
    // With w = 0 the translation drops out.
    return Vec3(LocalToWorld() * Vec4(local, 0.0f));
}

}  // namespace ib
