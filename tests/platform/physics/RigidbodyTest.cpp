/*
 * Steps small worlds at a fixed 0.02 s and compares body motion with values worked out by hand. A
 * test builds its own TestWorld, makes boxes with or without a body, sets forces, velocities or
 * poses, and calls Step so that the simulation acts on them and writes the result back to the
 * entity transforms. Rays serve as a second witness, showing where the colliders are and which
 * body owns them. Several tests also require that the run logged no errors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

using namespace ib;
using namespace ib::test;

namespace {
constexpr double kStep = 0.02;  // one fixed step per frame

// The ground's top is at y = -0.5 + 0.5 = 0, so a unit crate rests with its centre at 0.5. It
// falls 2.5 units in about 0.7 s, and 200 steps give it 4 s to land and settle. The x check
// catches sideways drift.
TEST(Rigidbody, ADroppedBoxComesToRestOnTheGround) {
    TestWorld t;
    MakeBox(t, "Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Entity& crate = MakeBox(t, "Crate", Vec3(0.3f, 3, 0), Vec3(1), Body::Dynamic, false, true);
    t.Step(kStep, 200);
    auto& rb = *crate.GetComponent<Rigidbody>();
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.transform().position().x, 0.3f, 0.01f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_EQ(t.Errors(), 0u);
}

// One row of the table: the same push given in a certain mode to a body of a certain mass.
struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedDeltaV;  // for a push of 10 along x over one 0.02-s step
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsDocumentedAfterOneStep) {
    const ForceCase c = GetParam();
    TestWorld t;
    Entity& e = MakeBox(t, "Body", Vec3(0, 10, 0), Vec3(1), Body::Dynamic);
    auto& rb = *e.GetComponent<Rigidbody>();
    rb.mass = c.mass;
    rb.angularDrag = 0;
    t.Step(kStep);  // the body exists and is at rest
    // A velocity along z, across the push, shows whether the force adds to the motion or replaces
    // it.
    rb.SetVelocity(Vec3(0, 0, 1));
    rb.AddForce(Vec3(10, 0, 0), c.mode);
    t.Step(kStep);
    // The tolerance grows with the expected value but never drops below 1e-4: it is 1e-3 for a
    // change of 10 and 1e-4 for 0.05.
    EXPECT_NEAR(rb.velocity().x, c.expectedDeltaV, 1e-4f * std::max(1.0f, c.expectedDeltaV));
    EXPECT_NEAR(rb.velocity().z, 1, 1e-5f);  // the old velocity is kept
    // No new force is given before this step, so a push that stayed queued would change the speed
    // again.
    t.Step(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expectedDeltaV, 1e-4f * std::max(1.0f, c.expectedDeltaV))
        << "applied once";
}

// Force gives 10 * 0.02 / mass, so 0.2 for mass 1 and 0.05 for mass 4. Acceleration drops the mass
// and gives 0.2 for both. Impulse drops the time and gives 10 / mass, so 2.5 for mass 4.
// VelocityChange drops both and gives 10.
INSTANTIATE_TEST_SUITE_P(
    TwoMasses, ForceModes,
    ::testing::Values(ForceCase{ForceMode::Force, 1, 0.2f}, ForceCase{ForceMode::Force, 4, 0.05f},
                      ForceCase{ForceMode::Acceleration, 1, 0.2f},
                      ForceCase{ForceMode::Acceleration, 4, 0.2f}, ForceCase{ForceMode::Impulse, 1, 10},
                      ForceCase{ForceMode::Impulse, 4, 2.5f}, ForceCase{ForceMode::VelocityChange, 1, 10},
                      ForceCase{ForceMode::VelocityChange, 4, 10}));

TEST(Rigidbody, DragDampsVelocityEveryStep) {
    struct Case {
        float drag;
        float after5Steps;  // from 10 units/s
    };
    // Each step multiplies the velocity by 1 - drag * 0.02. Drag 10 gives 0.8 per step, so 10
    // becomes about 3.277 after five. Drag 60 would give -0.2, and the expected 0 requires the
    // factor to stop there instead of reversing the motion.
    const Case cases[] = {{0, 10}, {10, 10 * std::pow(0.8f, 5.0f)}, {60, 0}};
    for (const Case& c : cases) {
        TestWorld t;
        Entity& e = MakeBox(t, "Body", Vec3(0, 10, 0), Vec3(1), Body::Dynamic);
        auto& rb = *e.GetComponent<Rigidbody>();
        rb.drag = c.drag;
        rb.SetVelocity(Vec3(10, 0, 0));
        t.Step(kStep, 5);
        EXPECT_NEAR(rb.velocity().x, c.after5Steps, 1e-3f) << "drag " << c.drag;
    }
}

TEST(Rigidbody, GravityCanBeSwitchedOffAndKinematicBodiesFollowTheirEntity) {
    TestWorld t;
    Entity& floating = MakeBox(t, "Floating", Vec3(0, 5, 0), Vec3(1), Body::Dynamic, false, false);
    Entity& falling = MakeBox(t, "Falling", Vec3(5, 5, 0), Vec3(1), Body::Dynamic, false, true);
    Entity& lift = MakeBox(t, "Lift", Vec3(-5, 0, 0), Vec3(1), Body::Kinematic, false, true);
    t.Step(kStep, 10);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 5);
    // Ten steps are 0.2 s, a fall of 0.196 by the exact formula. Stepping velocity first and
    // position second gives 9.81 * 0.02² * 55 = 0.216, so the tolerance has to leave room for the
    // integrator.
    EXPECT_NEAR(falling.transform().position().y, 5 - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    EXPECT_FLOAT_EQ(lift.transform().position().y, 0) << "gravity does not move a kinematic body";

    // Here the transform drives the body. After one step the collider must have followed, with its
    // top at 2 + 0.5.
    lift.transform().SetPosition(Vec3(-5, 2, 0));
    t.Step(kStep);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_EQ(hit.collider->entity().name(), "Lift");
}

TEST(Rigidbody, MoveRotationTurnsTheBodyAndMovePositionTeleportsIt) {
    TestWorld t;
    Entity& e = MakeBox(t, "Bike", Vec3(0, 0, 0), Vec3(2, 1, 1), Body::Dynamic);
    auto& rb = *e.GetComponent<Rigidbody>();
    rb.angularDrag = 0;
    t.Step(kStep);
    // Both requests are made before a single step, so neither may cancel the other, and the full
    // 10 units must be covered in that step.
    rb.MoveRotation(Math::Euler(0, 90, 0));
    rb.MovePosition(Vec3(0, 0, 10));
    t.Step(kStep);
    EXPECT_LT(Math::Angle(e.transform().rotation(), Math::Euler(0, 90, 0)), 0.1f);
    EXPECT_NEAR(glm::distance(e.transform().position(), Vec3(0, 0, 10)), 0, 1e-4f);
    // Turned by 90°, the long side now lies along z: a ray along x meets it 0.5 from the centre.
    RaycastHit hit;
    // Without the turn the ray would meet the box at x = -1, half of its length of 2.
    ASSERT_TRUE(Physics::Raycast(Vec3(-5, 0, 10), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
}

TEST(Rigidbody, ABodyAddedLaterTakesOverItsCollidersAndGivesThemBackWhenDisabled) {
    TestWorld t;
    Entity& e = MakeBox(t, "Crate", Vec3(0, 5, 0));
    Entity& lid = MakeBox(t, "Lid", Vec3(0, 6, 0), Vec3(1), Body::None, false, false, &e);
    t.Step(kStep);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_FALSE(hit.rigidbody) << "static so far";

    // The new body must gather the collider on its own entity and the one on the child. The lid is
    // the upper box, so the ray from above tests the child's ownership.
    auto& rb = e.AddComponent<Rigidbody>();
    t.Step(kStep, 10);
    EXPECT_LT(e.transform().position().y, 4.9f) << "falls now";
    EXPECT_NEAR(lid.transform().position().y - e.transform().position().y, 1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->entity().name(), "Lid");
    EXPECT_EQ(hit.rigidbody.Get(), &rb);

    // Disabling must leave the boxes where they fell and still hittable, but without a body in the
    // hit.
    rb.SetEnabled(false);
    const float y = e.transform().position().y;
    t.Step(kStep, 10);
    EXPECT_FLOAT_EQ(e.transform().position().y, y);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_FALSE(hit.rigidbody) << "static again";

    t.world.Destroy(e);  // body, both colliders and the child at once
    t.Step(kStep, 2);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    // The count catches a collider that rays no longer find but the physics world still holds.
    EXPECT_EQ(t.world.GetService<PhysicsWorld>()->colliderCount(), 0u);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
