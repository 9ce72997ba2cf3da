// Ray casts of PhysicsWorld.

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace ib {
namespace {
// Rays stop this far out at most, so that an endless ray stays a finite segment [metres].
constexpr float kLongestRay = 1e5f;

struct RayHitRecord {
    int record = -1;
    float fraction = 1;
    btVector3 normal;
};

// Solid colliders only (triggers are in groups of their own), filtered by their entity's layer per
// collider, so that the children of a compound body can sit on different layers.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld::Impl& impl, uint32_t mask, std::vector<RayHitRecord>* all)
        : impl_(impl), mask_(mask), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & kSolidGroups) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int rec = impl_.Resolve(r.m_collisionObject, child);
        if (rec < 0) return m_closestHitFraction;
        const Collider* c = impl_.colliders[static_cast<size_t>(rec)].collider;
        if (!c || !c->alive() || !((mask_ >> (c->entity().layer() & 31)) & 1u)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all_) {
            all_->push_back({rec, r.m_hitFraction, n});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep looking at everything along the ray
        }
        if (r.m_hitFraction < m_closestHitFraction || best.record < 0) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = {rec, r.m_hitFraction, n};
        }
        return m_closestHitFraction;
    }

    const PhysicsWorld::Impl& impl_;
    uint32_t mask_;
    std::vector<RayHitRecord>* all_;
    RayHitRecord best;
};

bool Segment(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
    const float d = glm::length(direction);
    if (!(d > 1e-12f) || !std::isfinite(d) || !(maxDistance > 0)) return false;
    unit = direction / d;
    length = std::min(maxDistance, kLongestRay);
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}

void Fill(const PhysicsWorld::Impl& impl, const RayHitRecord& h, const Vec3& origin, const Vec3& unit,
          float length, RaycastHit& hit) {
    const ColliderRecord& rec = impl.colliders[static_cast<size_t>(h.record)];
    hit.collider = Ref<Collider>(rec.collider);
    hit.rigidbody = rec.body >= 0 ? Ref<Rigidbody>(impl.bodies[static_cast<size_t>(rec.body)].rigidbody)
                                  : Ref<Rigidbody>();
    hit.distance = h.fraction * length;
    hit.point = origin + unit * hit.distance;
    Vec3 n = FromBt(h.normal);
    float l = glm::length(n);
    hit.normal = l > 1e-12f ? n / l : -unit;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
    Vec3 unit;
    float length;
    if (!Segment(origin, direction, maxDistance, unit, length)) return false;
    impl_->Flush();
    RayCallback cb(*impl_, layerMask, nullptr);
    impl_->world.rayTest(ToBt(origin), ToBt(origin + unit * length), cb);
    if (cb.best.record < 0) return false;
    Fill(*impl_, cb.best, origin, unit, length, hit);
    return true;
}

size_t PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                uint32_t layerMask, std::vector<RaycastHit>& hits) {
    hits.clear();
    Vec3 unit;
    float length;
    if (!Segment(origin, direction, maxDistance, unit, length)) return 0;
    impl_->Flush();
    // Reused between calls: ground probes and camera checks run every step, and a fresh list each
    // time would allocate in every frame.
    thread_local std::vector<RayHitRecord> all;
    all.clear();
    // Lists grown one hit at a time allocated whenever a ray first met one more collider.
    if (all.capacity() < Physics::kHitListRoom) all.reserve(Physics::kHitListRoom);
    if (hits.capacity() < Physics::kHitListRoom) hits.reserve(Physics::kHitListRoom);
    RayCallback cb(*impl_, layerMask, &all);
    impl_->world.rayTest(ToBt(origin), ToBt(origin + unit * length), cb);
    std::sort(all.begin(), all.end(),
              [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
    hits.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) Fill(*impl_, all[i], origin, unit, length, hits[i]);
    return hits.size();
}

}  // namespace ib
