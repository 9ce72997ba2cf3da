// Which pairs the step works on: a body's own triggers never pair with it, trigger pairs are tested
// for overlap without contact generation, and a trigger pair nobody listens to is not tested at all.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsWorld.h"

using namespace ib;
using namespace ib::test;

namespace {
constexpr double kStep = 0.02;

PhysicsWorld::PairStats Stats(TestWorld& t) {
    return PhysicsWorld::Of(t.world).pairStats();
}

TEST(OwnBodyTriggers, ATriggerOnABodyNeverPairsWithItsOwnBody) {
    TestWorld t;
    Entity& robot = MakeBox(t, "Robot", Vec3(0), Vec3(1, 2, 1), Body::Dynamic);
    Entity& fist = MakeBox(t, "Fist", Vec3(0.3f, 0, 0), Vec3(0.5f), Body::None, true, false, &robot);
    auto& heardByBody = robot.AddComponent<HookRecorder>();
    auto& heardByTrigger = fist.AddComponent<HookRecorder>();
    t.Step(kStep, 4);
    EXPECT_EQ(heardByBody.enters + heardByTrigger.enters + heardByTrigger.stays, 0);
    const PhysicsWorld::PairStats s = Stats(t);
    EXPECT_EQ(s.broadphasePairs, 0u) << "the pair is filtered before the narrow phase";
    EXPECT_EQ(s.manifolds, 0u);
    EXPECT_EQ(s.triggerTests, 0u);
    EXPECT_EQ(t.Errors(), 0u);
}

// The other side of a trigger on a kinematic body, built around the origin.
struct OtherSide {
    const char* name;
    void (*build)(TestWorld& t);
};

void DynamicSphere(TestWorld& t) {
    Entity& e = t.Create("Other");
    e.AddComponent<SphereCollider>().radius = 0.5f;
    e.AddComponent<Rigidbody>().useGravity = false;
}
void StaticCapsule(TestWorld& t) {
    t.Create("Other").AddComponent<CapsuleCollider>();
}
void CompoundBody(TestWorld& t) {
    // Two boxes in one body: the pair names the child the trigger overlaps.
    Entity& root = MakeBox(t, "Far", Vec3(0, 0, 6), Vec3(1), Body::Dynamic);
    MakeBox(t, "Other", Vec3(0), Vec3(1), Body::None, false, false, &root);
}

class TriggerOverlap : public ::testing::TestWithParam<OtherSide> {};

TEST_P(TriggerOverlap, EntersStaysAndExitsWithoutAContactManifold) {
    TestWorld t;
    GetParam().build(t);
    Entity& sensor = MakeBox(t, "Sensor", Vec3(0.6f, 0, 0), Vec3(1), Body::Kinematic, true);
    auto& heard = sensor.AddComponent<HookRecorder>();
    t.Step(kStep, 3);
    EXPECT_EQ(heard.enters, 1);
    EXPECT_EQ(heard.stays, 2);
    EXPECT_EQ(heard.others, std::vector<std::string>{"Other"});
    const PhysicsWorld::PairStats s = Stats(t);
    EXPECT_GE(s.triggerTests, 1u);
    EXPECT_EQ(s.manifolds, 0u) << "trigger pairs get an overlap test, not contact points";

    // Bounds still overlap but the shapes do not: the pair ends.
    sensor.transform().SetPosition(Vec3(1.03f, 0, 0));
    t.Step(kStep, 2);
    EXPECT_EQ(heard.exits, 1);
    EXPECT_EQ(heard.stays, 2);
    EXPECT_EQ(t.Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerOverlap,
                         ::testing::Values(OtherSide{"DynamicSphere", DynamicSphere},
                                           OtherSide{"StaticCapsule", StaticCapsule},
                                           OtherSide{"ChildOfACompoundBody", CompoundBody}),
                         [](const ::testing::TestParamInfo<OtherSide>& p) {
                             return std::string(p.param.name);
                         });

TEST(StaticTriggerPairs, TestedOnlyWhileOneSideListens) {
    TestWorld t;
    Entity& ground = MakeBox(t, "Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Entity& foot = MakeBox(t, "Foot", Vec3(0, 0.2f, 0), Vec3(0.5f), Body::Kinematic, true);
    t.Step(kStep, 2);
    EXPECT_EQ(Stats(t).triggerTests, 0u) << "nobody hears the foot touch the ground";
    EXPECT_EQ(Stats(t).manifolds, 0u);

    auto& heard = ground.AddComponent<HookRecorder>();
    t.Step(kStep, 2);
    EXPECT_EQ(Stats(t).triggerTests, 1u);
    EXPECT_EQ(heard.enters, 1);
    EXPECT_EQ(heard.others, std::vector<std::string>{"Foot"});
    (void)foot;
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace

namespace {
constexpr int kEnemy = 9, kPlayer = 8;

// Undoes what a test told the layers.
struct KeptApart {
    KeptApart(int a, int b) { Layers::IgnoreCollision(a, b); }
    ~KeptApart() { Layers::ResetCollisions(); }
};

TEST(LayersKeptApart, NeverPairAndTheOthersStillMeet) {
    KeptApart apart(kEnemy, kEnemy);
    TestWorld t;
    // Two soldiers' sensors on kinematic bodies, both on the enemy layer, and a hero's box on its own.
    Entity& a = MakeBox(t, "A", Vec3(0), Vec3(1), Body::Kinematic, true);
    Entity& b = MakeBox(t, "B", Vec3(0.9f, 0, 0), Vec3(1), Body::Kinematic, true);
    // The hero touches A alone, with room to spare for its box in the broadphase reaching ahead.
    Entity& hero = MakeBox(t, "Hero", Vec3(-0.9f, 0, 0), Vec3(1), Body::Dynamic);
    a.SetLayer(kEnemy);
    b.SetLayer(kEnemy);
    hero.SetLayer(kPlayer);
    auto& heardA = a.AddComponent<HookRecorder>();
    auto& heardB = b.AddComponent<HookRecorder>();
    t.Step(kStep, 2);
    EXPECT_EQ(heardA.others, std::vector<std::string>{"Hero"});
    EXPECT_TRUE(heardB.others.empty()) << "B is an enemy, and too far from the hero";
    EXPECT_EQ(heardA.enters, 1);
    EXPECT_EQ(Stats(t).broadphasePairs, 1u) << "the enemies' pair is dropped before the near phase";

    // Solids too: a falling box on the enemy layer passes through an enemy floor, not a default one.
    struct Case {
        const char* name;
        int floorLayer;
        bool landed;
    } cases[] = {{"onto an enemy floor", kEnemy, false}, {"onto a default floor", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        MakeBox(w, "Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).SetLayer(c.floorLayer);
        Entity& box = MakeBox(w, "Box", Vec3(0, 1, 0), Vec3(1), Body::Dynamic, false, true);
        box.SetLayer(kEnemy);
        w.Step(kStep, 100);
        EXPECT_EQ(box.transform().position().y > 0, c.landed) << box.transform().position().y;
    }
}

TEST(LayersKeptApart, ASensorMovedToAKeptApartLayerInPlayNoLongerMeetsNewOnes) {
    KeptApart apart(kEnemy, kEnemy);
    TestWorld t;
    Entity& other = MakeBox(t, "Other", Vec3(0), Vec3(1), Body::Kinematic, true);
    other.SetLayer(kEnemy);
    Entity& sensor = MakeBox(t, "Sensor", Vec3(5, 0, 0), Vec3(1), Body::Kinematic, true);
    auto& heard = sensor.AddComponent<HookRecorder>();
    t.Step(kStep, 2);
    sensor.SetLayer(kEnemy);
    t.Step(kStep);
    sensor.transform().SetPosition(Vec3(0.5f, 0, 0));
    t.Step(kStep, 2);
    EXPECT_EQ(heard.enters, 0);
    sensor.SetLayer(0);
    t.Step(kStep);
    sensor.transform().SetPosition(Vec3(5, 0, 0));
    t.Step(kStep);
    sensor.transform().SetPosition(Vec3(0.5f, 0, 0));
    t.Step(kStep, 2);
    EXPECT_EQ(heard.enters, 1) << "back on the default layer, it meets the enemy again";
}
}  // namespace
