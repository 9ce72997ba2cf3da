/*
 * Checks which physics hooks fire, how often and on which side, when boxes overlap, land, separate
 * or are destroyed. Scenes come from MakeBox, and a HookRecorder on an entity counts what it
 * hears, so a test steps the world and compares counters. The trigger table covers combinations of
 * bodies and triggers; the collision test drops a crate twice. The later tests use handlers that
 * destroy the other entity or throw in the middle of delivery, and end with a collider that is
 * switched off and on.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace ib;
using namespace ib::test;

namespace {
constexpr double kStep = 0.02;

// `reported` tells whether the pair should raise trigger hooks at all; the expected counts are all
// derived from it.
struct PairCase {
    const char* name;
    Body bodyA;
    bool triggerA;
    Body bodyB;
    bool triggerB;
    bool reported;
};

class TriggerPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(TriggerPairs, EnterOnceThenStayEveryStepOnBothSidesThenExit) {
    const PairCase c = GetParam();
    TestWorld t;
    // A spans x from -1 to 1 and B from 0 to 1, so they overlap from the first step.
    Entity& a = MakeBox(t, "A", Vec3(0), Vec3(2), c.bodyA, c.triggerA);
    Entity& b = MakeBox(t, "B", Vec3(0.5f, 0, 0), Vec3(1), c.bodyB, c.triggerB);
    auto& ra = a.AddComponent<HookRecorder>();
    auto& rb = b.AddComponent<HookRecorder>();
    t.Step(kStep, 5);
    // Of five steps, the first gives the enter and the other four a stay each. A stay in the same
    // step as the enter would make it 5.
    const int enters = c.reported ? 1 : 0, stays = c.reported ? 4 : 0;
    EXPECT_EQ(ra.enters, enters);
    EXPECT_EQ(rb.enters, enters);
    EXPECT_EQ(ra.stays, stays);
    EXPECT_EQ(rb.stays, stays);
    if (c.reported) {
        EXPECT_EQ(ra.others, std::vector<std::string>{"B"});
        EXPECT_EQ(rb.others, std::vector<std::string>{"A"});
    }
    EXPECT_EQ(ra.collisions + rb.collisions, 0);

    // Apart: one exit each, and no more stays.
    (c.bodyB != Body::None ? b : a).transform().SetPosition(Vec3(0, 50, 0));
    // Three steps apart must still give a single exit, and the step that reports it must not add a
    // stay.
    t.Step(kStep, 3);
    EXPECT_EQ(ra.exits, enters);
    EXPECT_EQ(rb.exits, enters);
    EXPECT_EQ(ra.stays, stays);
    EXPECT_EQ(t.Errors(), 0u);
}

// Each row has at least one trigger. The last two have no body on either side and expect silence:
// a trigger alone is not enough, one of the pair needs a rigid body.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairs,
    ::testing::Values(PairCase{"StaticTriggerDynamicBody", Body::None, true, Body::Dynamic, false, true},
                      PairCase{"StaticTriggerKinematicBody", Body::None, true, Body::Kinematic, false, true},
                      PairCase{"TriggerWithTrigger", Body::None, true, Body::Kinematic, true, true},
                      PairCase{"TriggerOnBodyInStaticSolid", Body::None, false, Body::Dynamic, true, true},
                      PairCase{"TwoStaticColliders", Body::None, true, Body::None, false, false},
                      PairCase{"TwoStaticTriggers", Body::None, true, Body::None, true, false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

TEST(Collisions, EnterOnceForEveryNewContactOnBothSides) {
    TestWorld t;
    Entity& ground = MakeBox(t, "Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Entity& crate = MakeBox(t, "Crate", Vec3(0, 2, 0), Vec3(1), Body::Dynamic, false, true);
    auto& onGround = ground.AddComponent<HookRecorder>();
    auto& onCrate = crate.AddComponent<HookRecorder>();
    // The crate's underside falls 1.5 m in a little over half a second and then rests for the
    // remainder of the two seconds. That long contact must not raise the hook again.
    t.Step(kStep, 100);
    EXPECT_EQ(onGround.collisions, 1);
    EXPECT_EQ(onCrate.collisions, 1);
    EXPECT_EQ(onCrate.others, std::vector<std::string>{"Ground"});
    EXPECT_EQ(onGround.others, std::vector<std::string>{"Crate"});
    // Seen from the crate: pushed up by the ground, hitting it at about sqrt(2 g h) downward.
    const Collision& c = onCrate.lastCollision;
    EXPECT_GT(c.normal.y, 0.9f);
    EXPECT_NEAR(c.point.y, 0, 0.06f);
    // A fall of 1.5 m ends at about 5.4 m/s, so 4.5 leaves room for stepping and damping. The
    // ground sees the same speed with the opposite sign.
    EXPECT_LT(c.relativeVelocity.y, -4.5f);
    EXPECT_GT(onGround.lastCollision.relativeVelocity.y, 4.5f);
    // The ground's record carries the crate's body, as the crate is the side that has one.
    EXPECT_FALSE(onGround.lastCollision.rigidbody == nullptr);
    EXPECT_EQ(onGround.enters + onCrate.enters, 0) << "solids raise no trigger hooks";

    // Lifted and dropped again: a new contact.
    crate.transform().SetPosition(Vec3(0, 2, 0));
    // Lifting it breaks the contact, so landing again counts as new and both totals go to 2.
    t.Step(kStep, 100);
    EXPECT_EQ(onCrate.collisions, 2);
    EXPECT_EQ(onGround.collisions, 2);
}

// Destroys whatever touches it.
class Shredder : public Behaviour {
public:
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        // Runs while the pair is still being delivered, so the other entity may have hooks of its
        // own left to hear.
        world().Destroy(other.entity());
    }
    void OnCollisionEnter(Collision& c) override {
        ++calls;
        world().Destroy(c.other().entity());
    }
};

class Thrower : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST(Events, AHandlerThatDestroysTheOtherSideIsSafe) {
    TestWorld t;
    Entity& ground = MakeBox(t, "Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Entity& pit = MakeBox(t, "Pit", Vec3(5, 0, 0), Vec3(2), Body::None, true);
    auto& groundShredder = ground.AddComponent<Shredder>();
    auto& pitShredder = pit.AddComponent<Shredder>();
    // The A boxes start 0.1 above the ground and fall onto it; the B boxes have no gravity and
    // start inside the pit's trigger. Both kinds of hook therefore destroy entities in the same
    // run.
    for (int i = 0; i < 3; ++i) {
        Entity& a = MakeBox(t, "A" + std::to_string(i), Vec3(static_cast<float>(i) - 5, 0.6f, 0), Vec3(1),
                            Body::Dynamic, false, true);
        // Gives the victim a handler too, so delivery to the destroyed side is exercised.
        a.AddComponent<HookRecorder>();
        Entity& b = MakeBox(t, "B" + std::to_string(i), Vec3(5, 0.6f, static_cast<float>(i) * 0.2f - 0.2f),
                            Vec3(0.5f), Body::Dynamic);
        b.AddComponent<HookRecorder>();
    }
    t.Step(kStep, 20);
    // Exactly one call per victim: a destroyed box must not be reported again in later steps.
    EXPECT_EQ(groundShredder.calls, 3);
    EXPECT_EQ(pitShredder.calls, 3);
    EXPECT_EQ(t.world.entityCount(), 2u);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST(Events, AThrowingHandlerLogsOneLineAndTheOtherSideStillHears) {
    TestWorld t;
    Entity& zone = MakeBox(t, "Zone", Vec3(0), Vec3(2), Body::None, true);
    // Added before the recorder on the same entity, so the throw must stop neither the behaviours
    // after it nor the other side.
    zone.AddComponent<Thrower>();
    auto& zoneRecorder = zone.AddComponent<HookRecorder>();
    Entity& body = MakeBox(t, "Body", Vec3(0), Vec3(1), Body::Kinematic);
    auto& bodyRecorder = body.AddComponent<HookRecorder>();
    // A single step means a single enter, and so one throw and one logged error.
    t.Step(kStep);
    EXPECT_EQ(t.Errors(), 1u);
    EXPECT_TRUE(t.log.Contains("/Zone Thrower.OnTriggerEnter: boom"));
    EXPECT_EQ(zoneRecorder.enters, 1);
    EXPECT_EQ(bodyRecorder.enters, 1);
}

TEST(Events, ADisabledColliderEndsItsPairsSilentlyAndComesBack) {
    TestWorld t;
    Entity& zone = MakeBox(t, "Zone", Vec3(0), Vec3(2), Body::None, true);
    auto& rec = zone.AddComponent<HookRecorder>();
    Entity& body = MakeBox(t, "Body", Vec3(0), Vec3(1), Body::Kinematic);
    t.Step(kStep, 2);
    // The two steps before this gave one enter and one stay. Disabling must freeze those counts
    // without raising an exit, so code that pairs enters with exits cannot count on one here.
    body.GetComponent<Collider>()->SetEnabled(false);
    t.Step(kStep, 2);
    EXPECT_EQ(rec.enters, 1);
    EXPECT_EQ(rec.stays, 1);
    EXPECT_EQ(rec.exits, 0);
    body.GetComponent<Collider>()->SetEnabled(true);
    // The boxes never moved, yet the pair counts as new because disabling had ended it.
    t.Step(kStep);
    EXPECT_EQ(rec.enters, 2);
}

}  // namespace
