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

}  // namespace
