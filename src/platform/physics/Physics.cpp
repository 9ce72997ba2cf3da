/*
 * Static front for the physics of the current world: each query looks up that world's PhysicsWorld
 * and hands the work over. When there is no world or no such service, rays report no hit and
 * gravity reads as the default.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ib {
namespace {
PhysicsWorld* Current() {
    World* w = World::TryCurrent();
    return w ? w->GetService<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

size_t Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                           float maxDistance, uint32_t layerMask) {
    PhysicsWorld* p = Current();
    if (!p) {
        // A reused list must not keep the previous ray's hits when there is nothing to query.
        hits.clear();
        return 0;
    }
    return p->RaycastAll(origin, direction, maxDistance, layerMask, hits);
}

std::vector<RaycastHit> Physics::HitList() {
    std::vector<RaycastHit> hits;
    hits.reserve(kHitListRoom);
    // The list is moved or built in place, so the reserved room survives; a copy need not keep it.
    return hits;
}

Vec3 Physics::gravity() {
    PhysicsWorld* p = Current();
    return p ? p->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    // Without a current world the new value is dropped.
    if (World* w = World::TryCurrent()) PhysicsWorld::Of(*w).SetGravity(g);
}

}  // namespace ib
