/*
 * Casts rays through a small physics world and checks which collider is reported, where, and under
 * which limits. The fixture places two boxes on the +z axis before a test body runs, and the tests
 * then add boxes, change layers or remove colliders and query through the static Physics
 * functions. Those functions take no world argument, so the fixture's TestWorld has to be alive
 * while they are called. Several tests query without a step after a change, which pins down that
 * queries see it at once.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/physics/Physics.h"
#include "support/CountingAllocator.h"

using namespace ib;
using namespace ib::test;

namespace {

class Raycast : public ::testing::Test {
protected:
    // Two boxes ahead of the origin along +z, at 5 and 10.
    void SetUp() override {
        MakeBox(t, "Near", Vec3(0, 0, 5));
        MakeBox(t, "Far", Vec3(0, 0, 10));
    }
    TestWorld t;
    RaycastHit hit;
};

TEST_F(Raycast, ReportsTheClosestHitWithPointNormalAndDistance) {
    // The direction has length 2, yet the distance must come back as 4.5 in world units: Near is
    // centred at z = 5 and its front face lies 0.5 closer.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 2), hit));  // direction need not be unit
    EXPECT_EQ(hit.collider->entity().name(), "Near");
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, Vec3(0, 0, 4.5f)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 0, -1)), 0, 1e-3f);

    std::vector<RaycastHit> all;
    // The direct return value and the list size must agree. Finding Far at index 1 checks that the
    // list runs from nearest to farthest.
    EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), all), 2u);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->entity().name(), "Far");
}

TEST_F(Raycast, AListReusedForRaysThroughMoreCollidersAllocatesNothing) {
    // A row of boxes behind the two: a ray down the row meets more colliders than the first ray.
    for (int i = 0; i < 10; ++i) MakeBox(t, "Row" + std::to_string(i), Vec3(0, 0, 15 + 3 * i));
    std::vector<RaycastHit> sight;
    // The limit of 7 lies between the front faces at 4.5 and 9.5, so this ray meets one collider.
    // That leaves the list sized for a small result before the measured call.
    ASSERT_EQ(Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), sight, 7.0f), 1u);  // the first use: may allocate
    long allocations = 0;
    size_t hits = 0;
    {
        // The counter lives only in this block and is read before the assertions, so allocations
        // made by the test macros cannot enter the figure.
        test::AllocationCount count;
        hits = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), sight);
        allocations = count.sofar();
    }
    // Ten row boxes plus Near and Far. The default distance has to reach the last one, centred at
    // z = 15 + 3 * 9 = 42.
    EXPECT_EQ(hits, 12u);
    EXPECT_EQ(allocations, 0) << "the hit lists keep room for a ray through a crowd";
}

TEST_F(Raycast, HonoursTheLayerMask) {
    Entity& nearBox = *t.world.Find("Near");
    nearBox.SetLayer(8);
    // A mask holds one bit per layer. Clearing bit 8 hides Near and exposes Far behind it; the
    // mask with bit 8 alone, further down, does the reverse.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, Physics::kInfinity, ~(1u << 8)));
    EXPECT_EQ(hit.collider->entity().name(), "Far");
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, Physics::kInfinity, 1u << 8));
    EXPECT_EQ(hit.collider->entity().name(), "Near");

    nearBox.SetLayer(Layers::NameToLayer("Ignore Raycast"));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->entity().name(), "Far") << "the default mask skips Ignore Raycast";
}

TEST_F(Raycast, StopsAtTheMaximumDistance) {
    // Near's face is at 4.5, so 4.4 falls just short and 4.6 just reaches it. A length of zero is
    // a valid argument that hits nothing.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 4.4f));
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 4.6f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 0.0f));
}

TEST_F(Raycast, IgnoresTriggersAndAZeroDirection) {
    // Zone spans z from 0.5 to 3.5 and MovingZone from 2.5 to 3.5. Both lie in front of Near's
    // face at 4.5, so either would be reported first if triggers counted. One has no body and the
    // other a kinematic one, which covers both kinds.
    MakeBox(t, "Zone", Vec3(0, 0, 2), Vec3(3), Body::None, true);
    MakeBox(t, "MovingZone", Vec3(0, 0, 3), Vec3(1), Body::Kinematic, true);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->entity().name(), "Near");
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 5), Vec3(0), hit)) << "even from inside a box";
}

TEST_F(Raycast, AChildColliderReportsItselfAndTheParentBody) {
    Entity& car = MakeBox(t, "Car", Vec3(0, 5, 0), Vec3(1), Body::Dynamic);
    t.Step(0.02);  // the body is simulated before its child arrives
    Entity& bumper = MakeBox(t, "Bumper", Vec3(3, 5, 0), Vec3(1), Body::None, false, false, &car);
    bumper.SetLayer(8);

    // At x = 3 the ray passes well clear of the car's own box, which ends at x = 0.5, so only the
    // bumper can answer.
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), bumper.GetComponent<Collider>().Get());
    EXPECT_EQ(hit.rigidbody.Get(), car.GetComponent<Rigidbody>().Get());
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), car.GetComponent<Collider>().Get());
    EXPECT_EQ(hit.rigidbody.Get(), car.GetComponent<Rigidbody>().Get());
    // The mask applies to each collider of a body on its own.
    EXPECT_FALSE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit, 20, ~(1u << 8)));

    // The child moves with the body.
    car.GetComponent<Rigidbody>()->MovePosition(Vec3(0, 20, 0));
    // The move is carried out by the step. Afterwards the bumper is still level with the car, so
    // its top is at 20 + 0.5.
    t.Step(0.02);
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 30, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), bumper.GetComponent<Collider>().Get());
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-2f);
}

TEST_F(Raycast, ForgetsDisabledAndDestroyedColliders) {
    // No step runs between this change and the query, so disabling has to take the collider out of
    // the queries immediately.
    t.world.Find("Near")->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->entity().name(), "Far");
    t.world.Destroy(*t.world.Find("Far"));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit))
        << "gone at once, before the end of the frame";
}

}  // namespace
