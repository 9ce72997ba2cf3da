// Which pairs the physics step looks at, and how: a body's own colliders never pair, nor colliders
// on two layers the project keeps apart (Layers::IgnoreCollision), trigger pairs
// get a plain overlap test (no contact points, no penetration depth), and a trigger pair is tested
// only when a behaviour on one of its two entities listens for trigger hooks.

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/Entity.h"
#include "platform/core/Hooks.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace ib {
namespace {
constexpr uint32_t kTriggerHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit;

bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool HearsTriggers(const Entity& e) {
    for (size_t i = 0; i < e.componentCount(); ++i)
        if (const Component* c = e.componentAt(i); c && (c->type().hooks & kTriggerHooks)) return true;
    return false;
}

// Two convex shapes overlap when their cores (the shapes shrunk by their margins) come closer than
// the two margins; the distance comes from GJK alone.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, ta.getOrigin() - tb.getOrigin(), r))
        return true;  // the cores overlap (or the test could not tell: count it)
    return r.distance <= a->getMargin() + b->getMargin();
}

// Does any triangle of `mesh` overlap `convex`?
struct TriangleOverlap : btTriangleCallback {
    const btConvexShape* convex;
    btTransform convexPose, meshPose;
    bool hit = false;
    void processTriangle(btVector3* v, int, int) override {
        if (hit) return;
        btTriangleShape tri(v[0], v[1], v[2]);
        tri.setMargin(0);
        hit = ConvexOverlap(convex, convexPose, &tri, meshPose);
    }
};

bool MeshOverlap(const btConcaveShape* mesh, const btTransform& tm, const btConvexShape* convex,
                 const btTransform& tc) {
    TriangleOverlap cb;
    cb.convex = convex;
    cb.convexPose = tc;
    cb.meshPose = tm;
    btVector3 lo, hi;
    convex->getAabb(tm.inverse() * tc, lo, hi);  // the convex's bounds in the mesh's frame
    mesh->processAllTriangles(&cb, lo, hi);
    return cb.hit;
}

bool ShapesOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                   const btTransform& tb) {
    if (a->isConvex() && b->isConvex())
        return ConvexOverlap(static_cast<const btConvexShape*>(a), ta, static_cast<const btConvexShape*>(b),
                             tb);
    if (a->isConcave() && b->isConvex())
        return MeshOverlap(static_cast<const btConcaveShape*>(a), ta, static_cast<const btConvexShape*>(b),
                           tb);
    if (a->isConvex() && b->isConcave())
        return MeshOverlap(static_cast<const btConcaveShape*>(b), tb, static_cast<const btConvexShape*>(a),
                           ta);
    // Two meshes never pair (both would be static); anything else counts by its bounds.
    btVector3 aLo, aHi, bLo, bHi;
    a->getAabb(ta, aLo, aHi);
    b->getAabb(tb, bLo, bHi);
    return TestAabbAgainstAabb2(aLo, aHi, bLo, bHi);
}

void NearPhase(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!IsTrigger(a) && !IsTrigger(b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (dispatcher.needsCollision(a, b))
        static_cast<TriggerAwareDispatcher&>(dispatcher).impl.TestTriggerPair(a, b);
}
}  // namespace

bool OwnBodyFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    // Every object of a body (its solids' shape, the triggers riding on it) carries the body's
    // record in user index 2; static objects carry -1.
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a->getUserIndex2() >= 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
    // Layers the project keeps apart never pair, so their overlaps cost no near-phase test.
    return Layers::MasksCollide(static_cast<uint32_t>(a->getUserIndex3()),
                                static_cast<uint32_t>(b->getUserIndex3()));
}

void TreeBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    // A body moved by code (a walker on the nav mesh) gets a box in the tree that reaches half its
    // size ahead of it, so it leaves the box every few steps rather than on every step: with a
    // thousand walkers, re-inserting them was most of what each one added to the step. Simulated
    // bodies keep tight boxes: in a pile of 500 crates, each jiggling box reaching ahead met its
    // neighbours' and the step took half as long again.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    m_prediction = object && object->isKinematicObject() ? kKinematicLookahead : 0;
    const btDbvtNode* leaf = p->leaf;
    const btDbvtVolume before = leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    ++moves;
    if (p->leaf != leaf || NotEqual(before, p->leaf->volume)) ++reinserts;
}

TriggerAwareDispatcher::TriggerAwareDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& owner)
    : btCollisionDispatcher(config), impl(owner) {
    setNearCallback(&NearPhase);
}

void PhysicsWorld::Impl::TestTriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
    if (!IsTrigger(a)) std::swap(a, b);  // a is a trigger, with a shape of its own (never compound)
    const int ra = Resolve(a, -1);
    if (ra < 0) return;
    const ColliderRecord& ca = colliders[static_cast<size_t>(ra)];
    const btCollisionShape* shapeB = b->getCollisionShape();
    const bool compound = shapeB->isCompound();
    const int children = compound ? static_cast<const btCompoundShape*>(shapeB)->getNumChildShapes() : 1;
    for (int child = 0; child < children; ++child) {
        const int rb = Resolve(b, compound ? child : -1);
        if (rb < 0) continue;
        const ColliderRecord& cb = colliders[static_cast<size_t>(rb)];
        if (!ca.collider || !cb.collider) continue;
        if (!Layers::Collide(ca.collider->entity().layer(), cb.collider->entity().layer())) continue;
        if (!HearsTriggers(ca.collider->entity()) && !HearsTriggers(cb.collider->entity())) continue;
        ++triggerTests;
        btTransform poseB = b->getWorldTransform();
        const btCollisionShape* part = shapeB;
        if (compound) {
            const auto* c = static_cast<const btCompoundShape*>(shapeB);
            poseB = poseB * c->getChildTransform(child);
            part = c->getChildShape(child);
        }
        if (!ShapesOverlap(a->getCollisionShape(), a->getWorldTransform(), part, poseB)) continue;
        const btVector3 pa = a->getWorldTransform().getOrigin(), pb = poseB.getOrigin();
        btVector3 normal = pa - pb;
        normal = normal.length2() > 1e-12f ? normal.normalized() : btVector3(0, 1, 0);
        AddPair(ra, rb, (pa + pb) * 0.5f, normal, 0, triggerPairs);
    }
}

PhysicsWorld::PairStats PhysicsWorld::pairStats() const {
    PairStats s;
    s.broadphasePairs = static_cast<size_t>(impl_->world.getPairCache()->getNumOverlappingPairs());
    s.manifolds = static_cast<size_t>(impl_->dispatcher.getNumManifolds());
    s.triggerTests = impl_->triggerTests;
    s.boundsMoves = impl_->broadphase.moves;
    s.boundsReinserts = impl_->broadphase.reinserts;
    return s;
}

}  // namespace ib
