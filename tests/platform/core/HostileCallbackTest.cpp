// Callbacks that pull the world out from under themselves: the engine logs what it refuses, never
// touches freed memory, and the frame goes on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Reflection.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Runs `action` once, in its first frame.
struct OnceInFrame : Behaviour {
    // Assigned after AddComponent has returned, so OnFrame has to tolerate an empty function.
    std::function<void()> action;
    void OnFrame() override {
        if (!action) return;
        // The action is moved out and the member cleared before the call. A moved-from
        // std::function is in an unspecified state, so the explicit nullptr is what makes the next
        // frame return early. Clearing first also means an action that throws is not run again,
        // which the single expected error line of the `throw 42` case relies on.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// Counts its frames, so a component left behind in the frame lists is read after it is freed.
struct FrameCounter : Behaviour {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

struct ThrowsOnCreate : Behaviour {
    // An int does not derive from std::exception, so a handler for std::exception& alone would let
    // it through.
    void OnCreate() override { throw 7; }
};

// Sequences that start one another. `after` counts the steps of the outer one after the inner one
// started (it runs on to its next wait, then stops), kept outside as the owner may be gone.
struct Nest : Behaviour {
    bool reachedEnd = false;
    SequenceHandle outer;
    // The callback and the counter are taken by value because a coroutine keeps copies of its
    // parameters in its own frame. References would have to stay valid across every wait.
    Sequence Outer(Nest* inner, std::function<void(Nest&)> innerFirstStep, std::shared_ptr<int> after) {
        co_await NextFrame{};
        // StartSequence runs a sequence up to its first wait before returning, so the hostile
        // first step happens here, while Outer is still executing. Its coroutine frame must
        // therefore survive until it next suspends, and the line below touches only the shared
        // counter, not the owner.
        inner->StartSequence(inner->Inner(*this, std::move(innerFirstStep)));
        ++*after;
        co_await NextFrame{};
        ++*after;
    }
    Sequence Inner(Nest& outerOwner, std::function<void(Nest&)> firstStep) {
        firstStep(outerOwner);
        co_await NextFrame{};
    }
    // With `deactivate` true, the predicate stops its own sequence and reports success in the same
    // call, so a met condition must not resume it. With false, Fail() throws out of the predicate
    // instead.
    Sequence WaitThat(bool deactivate) {
        co_await WaitUntil{[this, deactivate] {
            if (deactivate) entity().SetActive(false);
            return deactivate ? true : Fail();
        }};
        reachedEnd = true;
    }
    Sequence ThrowAnInt() {
        co_await NextFrame{};
        throw 3;
    }
    bool Fail() { throw std::runtime_error("predicate failed"); }
    void ThrowLater() { throw 'x'; }
};

// Registers the name during static initialisation, since Schedule looks operations up by string
// and refuses one it does not know.
const bool reflected = [] {
    Reflect<Nest>().Call("ThrowLater", &Nest::ThrowLater);
    return true;
}();

// `errorLines` is the exact number of error lines expected after all frames, so a refusal logged
// twice fails just like one not logged. `check` may be left empty.
struct HostileCase {
    std::string name;
    std::function<void(test::TestWorld&)> arrange;
    size_t errorLines = 0;
    std::function<void(test::TestWorld&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

Nest& NestOn(test::TestWorld& t, const std::string& name) {
    return t.Create(name).AddComponent<Nest>();
}

// The outer sequence runs on A; the inner one on A itself or on B, and its first step does `hostile`.
HostileCase NestedCase(std::string name, bool innerOnOuterOwner, std::function<void(Nest&)> hostile) {
    // Both lambdas share this counter, so it can still be read after A is gone. Outer raises it to
    // 1 right after the hostile step. A final 0 would mean that point was never reached, and 2
    // that the stopped sequence was resumed.
    auto after = std::make_shared<int>(0);
    return {std::move(name),
            [=](test::TestWorld& t) {
                *after = 0;
                Nest& a = NestOn(t, "A");
                Nest* inner = innerOnOuterOwner ? &a : &NestOn(t, "B");
                a.outer = a.StartSequence(a.Outer(inner, hostile, after));
            },
            0, [after](test::TestWorld&) { EXPECT_EQ(*after, 1); }};
}

const std::vector<HostileCase> kCases = {
    {"AddComponentToAnEntityDestroyedThisFrame",
     [](test::TestWorld& t) {
         Entity& victim = t.Create("Victim");
         t.Create("K").AddComponent<OnceInFrame>().action = [&t, &victim] {
             // Destroy leaves the teardown to the frame's end, so `victim` still refers to an
             // existing object on the next line, but one that accepts no new components.
             t.world.Destroy(victim);
             victim.AddComponent<FrameCounter>();
         };
     },
     1,
     [](test::TestWorld& t) {
         EXPECT_TRUE(t.log.Contains("/Victim"));
         EXPECT_TRUE(t.world.FindAll<FrameCounter>().empty());
     }},
    {"SetParentUnderAnEntityDestroyedThisFrame",
     [](test::TestWorld& t) {
         Entity& victim = t.Create("Victim");
         Entity& child = t.Create("Child");
         child.AddComponent<FrameCounter>();
         t.Create("K").AddComponent<OnceInFrame>().action = [&t, &victim, &child] {
             t.world.Destroy(victim);
             child.SetParent(&victim);
         };
     },
     1,
     [](test::TestWorld& t) {
         Ref<Entity> child = t.world.Find("/Child");
         ASSERT_TRUE(child);
         EXPECT_EQ(child->parent(), nullptr);
         // A count above 1 shows the child still ticking in a later frame than the one that
         // refused the new parent.
         EXPECT_GT(child->RequireComponent<FrameCounter>().frames, 1);
     }},
    {"SetParentOfAnEntityDestroyedThisFrame",
     [](test::TestWorld& t) {
         Entity& parent = t.Create("Parent");
         Entity& child = t.Create("Child", &parent);
         child.AddComponent<FrameCounter>();
         t.Create("K").AddComponent<OnceInFrame>().action = [&t, &parent, &child] {
             // The refused detach leaves the child under its parent, so both go at the frame's end
             // and only K remains, hence the two counts of 1 below.
             t.world.Destroy(parent);
             child.SetParent(nullptr);
         };
     },
     1,
     [](test::TestWorld& t) {
         EXPECT_EQ(t.world.entityCount(), 1u);
         EXPECT_EQ(t.world.rootCount(), 1u);
     }},
    NestedCase("InnerSequenceDeactivatesTheOuterOwner", true, [](Nest& a) { a.entity().SetActive(false); }),
    NestedCase("InnerSequenceDestroysTheOuterOwner", false, [](Nest& a) { a.world().Destroy(a.entity()); }),
    NestedCase("InnerSequenceStopsTheOuter", false, [](Nest& a) { a.StopSequence(a.outer); }),
    NestedCase("InnerSequenceStopsEveryOuterSequence", true, [](Nest& a) { a.StopAllSequences(); }),
    {"WaitUntilPredicateDeactivatesItsOwner",
     [](test::TestWorld& t) {
         Nest& a = NestOn(t, "A");
         a.StartSequence(a.WaitThat(true));
     },
     0, [](test::TestWorld& t) { EXPECT_FALSE(t.world.Find("/A")->RequireComponent<Nest>().reachedEnd); }},
    {"WaitUntilPredicateThrows",
     [](test::TestWorld& t) {
         Nest& a = NestOn(t, "A");
         a.StartSequence(a.WaitThat(false));
     },
     1, [](test::TestWorld& t) { EXPECT_TRUE(t.log.Contains("/A Nest.sequence: predicate failed")); }},
    {"HookThrowsSomethingOtherThanAnException",
     [](test::TestWorld& t) { t.Create("K").AddComponent<OnceInFrame>().action = [] { throw 42; }; }, 1,
     [](test::TestWorld& t) { EXPECT_TRUE(t.log.Contains("/K OnceInFrame.OnFrame")); }},
    {"GuardedHookThrowsSomethingOtherThanAnException",
     [](test::TestWorld& t) { t.Create("K").AddComponent<ThrowsOnCreate>(); }, 1,
     [](test::TestWorld& t) { EXPECT_TRUE(t.log.Contains("/K ThrowsOnCreate.OnCreate")); }},
    {"ScheduledCallThrowsSomethingOtherThanAnException",
     [](test::TestWorld& t) { NestOn(t, "A").Schedule("ThrowLater", 0.25); }, 1,
     [](test::TestWorld& t) { EXPECT_TRUE(t.log.Contains("/A Nest.ThrowLater")); }},
    {"SequenceThrowsSomethingOtherThanAnException",
     [](test::TestWorld& t) {
         Nest& a = NestOn(t, "A");
         a.StartSequence(a.ThrowAnInt());
     },
     1, [](test::TestWorld& t) { EXPECT_TRUE(t.log.Contains("/A Nest.sequence")); }},
};

class HostileCallbacks : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileCallbacks, AreRefusedOrStoppedWithoutTouchingFreedMemory) {
    const HostileCase& c = GetParam();
    test::TestWorld t;
    c.arrange(t);
    // Six frames of 0.25 s cover the 0.25 s scheduled call and the waits of the nested sequences,
    // with frames left over in which anything wrongly kept would run again.
    t.Step(0.25, 6);
    EXPECT_EQ(t.Errors(), c.errorLines);
    // Holds for each case, whether its sequences finished, threw, were stopped or never existed.
    EXPECT_EQ(t.world.runningSequenceCount(), 0u);
    if (c.check) c.check(t);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, HostileCallbacks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& param) { return param.param.name; });

}  // namespace
