// Switching entities on and off during play (a robot's tell, a pooled impact) touches no heap.

#include <gtest/gtest.h>

#include "support/CountingAllocator.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Switches another entity when it is switched itself, as hooks do in the middle of an activation.
class Tell : public Behaviour {
public:
    Entity* other = nullptr;
    int enables = 0;
    void OnEnable() override {
        ++enables;
        if (other) other->SetActive(!other->activeSelf());
    }
    void OnDisable() override {}
};

TEST(Activation, SwitchingEntitiesOnAndOffAllocatesNothing) {
    test::TestWorld t;
    Entity& robot = t.Create("Robot");
    Entity& sign = t.Create("Sign", &robot);
    t.Create("Glow", &sign).AddComponent<Tell>();
    Entity& spark = t.Create("Spark");
    Tell& tell = sign.AddComponent<Tell>();
    tell.other = &spark;
    t.Step(0.02);
    for (int i = 0; i < 2; ++i) sign.SetActive(!sign.activeSelf());  // the first switch may grow buffers

    long allocations = 0;
    {
        test::AllocationCount count;
        for (int i = 0; i < 10; ++i) sign.SetActive(!sign.activeSelf());
        allocations = count.sofar();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(tell.enables, 7) << "every switch on ran its hooks, the nested switch included";
    EXPECT_TRUE(spark.activeSelf()) << "switched by each of the six switches on after the first";
}

// A pooled copy that runs every frame once it is on.
class Spark : public Behaviour {
public:
    void OnFrame() override {}
};

TEST(Activation, MoreBehavioursOnThanEverBeforeAllocateNothing) {
    test::TestWorld t;
    // One pool runs while the other lies switched off: the frame pass has never held both at once.
    Entity& first = t.Create("First");
    for (int i = 0; i < 64; ++i) t.Create("Spark", &first).AddComponent<Spark>();
    t.Step(0.02);
    first.SetActive(false);
    t.Step(0.02);
    Entity& second = t.Create("Second");
    for (int i = 0; i < 64; ++i) t.Create("Spark", &second).AddComponent<Spark>();
    t.Step(0.02);
    long allocations = 0;
    {
        test::AllocationCount count;
        first.SetActive(true);
        t.Step(0.02);
        allocations = count.sofar();
    }
    EXPECT_EQ(allocations, 0) << "the frame pass took the first pool back in without growing its list";
    EXPECT_EQ(t.world.frameHookListLength(), 128u);
}

}  // namespace
