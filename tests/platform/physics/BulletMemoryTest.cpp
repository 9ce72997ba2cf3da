#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/BulletMemory.h"

using namespace ib;
using namespace ib::test;

namespace {

// A body whose collider sits on a child, offset, as a soldier's hull does: Bullet gives it a
// compound shape, and two such bodies touching get a compound pair with caches of its own.
Entity& Soldier(TestWorld& t, const std::string& name, float x, bool kinematic) {
    Entity& e = t.Create(name);
    e.transform().SetPosition(Vec3(x, 0, 0));
    auto& rb = e.AddComponent<Rigidbody>();
    rb.isKinematic = kinematic;
    rb.useGravity = false;
    MakeBox(t, "Hull", Vec3(x, 1, 0), Vec3(1, 2, 1), Body::None, false, false, &e);
    return e;
}

TEST(BulletMemory, BodiesThatTouchAgainReuseThePoolsMemory) {
    TestWorld t;
    Entity& a = Soldier(t, "A", 0, false);
    Entity& b = Soldier(t, "B", 10, true);
    t.Step(0.02);
    auto meet = [&](bool together) {
        Rigidbody& still = *a.GetComponent<Rigidbody>();
        still.MovePosition(Vec3(0));
        still.SetVelocity(Vec3(0));
        b.GetComponent<Rigidbody>()->MovePosition(Vec3(together ? 0.5f : 10, 0, 0));
        t.Step(0.02, 3);
    };
    const size_t apart = BulletMemory::blocksInUse();
    meet(true);
    EXPECT_GT(BulletMemory::blocksInUse(), apart) << "the pair's memory comes from the pool";
    meet(false);
    // Once the first meeting has grown Bullet's arrays, meeting again reuses what the last pair left.
    const size_t chunks = BulletMemory::chunks(), held = BulletMemory::blocksInUse();
    for (int i = 0; i < 3; ++i) {
        meet(true);
        meet(false);
    }
    EXPECT_EQ(BulletMemory::chunks(), chunks) << "touching again takes nothing more from the heap";
    EXPECT_EQ(BulletMemory::blocksInUse(), held);
}

}  // namespace
