// Switching entities on and off during play (a robot's tell, a pooled impact) touches no heap. The
// test binary's operator new counts the allocations made while a check is armed.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/TestWorld.h"

namespace {
std::atomic<bool> g_armed{false};
std::atomic<long> g_news{0};

void* Take(std::size_t size) {
    if (g_armed.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Take(size);
}
void* operator new[](std::size_t size) {
    return Take(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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

    g_news = 0;
    g_armed = true;
    for (int i = 0; i < 10; ++i) sign.SetActive(!sign.activeSelf());
    g_armed = false;
    EXPECT_EQ(g_news.load(), 0);
    EXPECT_EQ(tell.enables, 7) << "every switch on ran its hooks, the nested switch included";
    EXPECT_TRUE(spark.activeSelf()) << "switched by each of the six switches on after the first";
}

}  // namespace
