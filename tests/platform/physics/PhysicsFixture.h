#pragma once
// Small scenes for the physics tests: boxes with or without bodies, and a behaviour that records
// the physics hooks it hears.

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace ib::test {

enum class Body { None, Dynamic, Kinematic };

/// A box collider of `size` at `position`, with a rigid body of the given kind (no gravity unless
/// asked for).
inline Entity& MakeBox(TestWorld& t, const std::string& name, const Vec3& position,
                       const Vec3& size = Vec3(1), Body body = Body::None, bool trigger = false,
                       bool gravity = false, Entity* parent = nullptr) {
    Entity& e = t.Create(name, parent);
    e.transform().SetPosition(position);
    auto& box = e.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    if (body != Body::None) {
        auto& rb = e.AddComponent<Rigidbody>();
        rb.isKinematic = body == Body::Kinematic;
        rb.useGravity = gravity;
    }
    return e;
}

/// Counts every physics hook and remembers the other side's entity names.
class HookRecorder : public Behaviour {
public:
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    std::vector<std::string> others;
    Collision lastCollision;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        others.push_back(other.entity().name());
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(Collision& c) override {
        ++collisions;
        others.push_back(c.other().entity().name());
        lastCollision = c;
    }
};

}  // namespace ib::test
