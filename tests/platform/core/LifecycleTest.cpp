/*
 * Checks when each behaviour hook runs and in what order as entities are loaded, activated,
 * disabled and destroyed. Recorder components append to one global list, and Take() drains it, so
 * an assertion sees just the calls made since the previous drain. Many tests adopt the same small
 * tree, step a frame, discard the set-up calls, perform one action and compare the list exactly.
 * Later tests cover exceptions thrown by hooks and destruction in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Global because it has to outlive the recorders, which still write to it from OnDestroy.
std::vector<std::string> g_calls;

// Records every hook it receives as "<entity>.<hook>".
class Recorder : public Behaviour {
public:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnLateFrame() override { Note("OnLateFrame"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) { g_calls.push_back(entity().name() + "." + hook); }
};

// Overrides nothing: must never be called per frame.
class Idle : public Behaviour {};

// Called for its side effect alone, it throws away the set-up calls before the step under test.
std::vector<std::string> Take() {
    auto out = g_calls;
    g_calls.clear();
    return out;
}

// Builds root A (children B, inactive C) offline, as a scene load does.
std::unique_ptr<Entity> BuildTree() {
    // No hook runs while the tree is outside a world. That is why C can get its component first
    // and be deactivated afterwards without ever recording an OnCreate.
    auto a = std::make_unique<Entity>("A");
    a->AddComponent<Recorder>();
    auto& b = a->AddChild(std::make_unique<Entity>("B"));
    b.AddComponent<Recorder>();
    auto& c = a->AddChild(std::make_unique<Entity>("C"));
    c.AddComponent<Recorder>();
    c.SetActive(false);
    return a;
}

class Lifecycle : public ::testing::Test {
protected:
    // The list survives from one test to the next and the world's teardown can add to it, so each
    // test starts by emptying it.
    void SetUp() override { g_calls.clear(); }
    test::TestWorld t;
};

// Creation finishes one entity before the next: A gets OnCreate and OnEnable, then B. In the frame
// it is the other way round, as each phase visits both entities before the next phase begins.
TEST_F(Lifecycle, LoadCreatesDepthFirstAndStartsBeforeTheFirstFrame) {
    t.world.Adopt(BuildTree());
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnCreate", "A.OnEnable", "B.OnCreate", "B.OnEnable"}));
    t.Step(0.25);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnStart", "B.OnStart", "A.OnFrame", "B.OnFrame",
                                                "A.OnLateFrame", "B.OnLateFrame"}));
}

TEST_F(Lifecycle, InactiveEntityIsCreatedAtFirstActivationAndStartedNextFrame) {
    Entity& a = t.world.Adopt(BuildTree());
    t.Step(0.25);
    Take();
    Entity& c = *a.FindChild("C");
    c.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnCreate", "C.OnEnable"}));
    t.Step(0.25);
    auto calls = Take();
    // Stops the test here if nothing was recorded, since front() on an empty vector is undefined.
    // C.OnStart comes first because starts precede the frame hooks of A and B.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "C.OnStart");
    // A second activation re-enables but never creates or starts again.
    c.SetActive(false);
    c.SetActive(true);
    t.Step(0.25);
    calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "C.OnCreate"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "C.OnStart"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "C.OnDisable"), 1);
}

// Disabling and enabling happen inside SetActive, parent before child. C adds nothing in either
// direction because it is inactive on its own account.
TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsFrameHooks) {
    Entity& a = t.world.Adopt(BuildTree());
    t.Step(0.25);
    Take();
    a.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable", "B.OnDisable"}));
    t.Step(0.25);
    EXPECT_TRUE(Take().empty());
    a.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnEnable", "B.OnEnable"}));
}

TEST_F(Lifecycle, DisablingOneBehaviourStopsOnlyItsFrameHooks) {
    Entity& a = t.world.Adopt(BuildTree());
    t.Step(0.25);
    Take();
    // Disables the component and not its entity, so child B stays active and keeps its frame
    // hooks.
    a.RequireComponent<Recorder>().SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable"}));
    t.Step(0.25);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.OnFrame", "B.OnLateFrame"}));
}

TEST_F(Lifecycle, DestroyEmptiesRefsAtOnceAndTearsDownAtFrameEnd) {
    Entity& a = t.world.Adopt(BuildTree());
    t.Step(0.25);
    Take();
    Ref<Entity> refB = a.FindChild("B");
    Ref<Recorder> refRec = refB->GetComponent<Recorder>();
    Ref<Entity> refA(&a);
    t.world.Destroy(a);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refRec);
    // The component is not torn down yet at this point, but its reference already throws on
    // dereference, so code cannot use a doomed object through a Ref.
    EXPECT_THROW(*refRec, MissingReference);
    EXPECT_TRUE(Take().empty());  // teardown waits for the frame's end
    t.Step(0.25);
    // No frame hook on the destroyed tree; C was never created, so it gets no teardown.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_EQ(t.world.entityCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Entity& a = t.world.Adopt(BuildTree());
    Ref<Entity> ref(&a);
    t.world.Destroy(a, 1.0f);
    // Three steps make 0.75 s of the 1 s delay. The four frozen ones add nothing, and the single
    // step after the scale is restored reaches 1.0.
    t.Step(0.25, 3);
    EXPECT_TRUE(ref);
    t.world.SetTimeScale(0);
    t.Step(0.25, 4);  // frozen: the delay does not run out
    EXPECT_TRUE(ref);
    t.world.SetTimeScale(1);
    Take();
    t.Step(0.25);
    EXPECT_FALSE(ref);
    auto calls = Take();
    // Teardown goes parent first, so B comes last. C was never created and gets no OnDestroy.
    EXPECT_EQ(calls.back(), "B.OnDestroy");
}

TEST_F(Lifecycle, UnloadEmptiesEveryRef) {
    Entity& a = t.world.Adopt(BuildTree());
    Ref<Entity> c = a.FindChild("C");
    Ref<Recorder> rec = a.GetComponent<Recorder>();
    Take();
    // Unlike Destroy, Clear runs the teardown hooks before it returns, so no step is needed.
    t.world.Clear();
    EXPECT_FALSE(c);
    EXPECT_FALSE(rec);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentAddedToAnActiveEntityIsCreatedAtOnce) {
    Entity& e = t.Create("E");
    e.AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"E.OnCreate", "E.OnEnable"}));
    Entity& off = t.Create("Off");
    // Deactivated before the component is added, so creation is put off and nothing is recorded.
    off.SetActive(false);
    off.AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheEntity) {
    Entity& e = t.Create("E");
    auto& rec = e.AddComponent<Recorder>();
    t.Step(0.25);
    Take();
    t.world.Destroy(rec);
    EXPECT_FALSE(e.GetComponent<Recorder>());
    t.Step(0.25);
    // There is no E.OnFrame, as a destroyed component gets no frame hooks while it waits for
    // teardown.
    EXPECT_EQ(Take(), (std::vector<std::string>{"E.OnDisable", "E.OnDestroy"}));
    EXPECT_TRUE(Ref<Entity>(&e));
}

TEST_F(Lifecycle, HooksAreFoundFromOverrides) {
    EXPECT_EQ(HookMaskOf<Idle>(), 0u);
    // The mask holds just the start, frame and late-frame bits. The other four hooks that Recorder
    // overrides do not appear in it.
    EXPECT_EQ(HookMaskOf<Recorder>(), kHookFrame | kHookLateFrame | kHookStart);
}

// A hook that throws through a missing reference: one error line, and the next hook still runs.
class Broken : public Behaviour {
public:
    // Left empty on purpose, so the dereference in OnFrame throws MissingReference.
    Ref<Entity> target;
    void OnFrame() override { target->SetActive(false); }
};

TEST_F(Lifecycle, MissingReferenceInAHookLogsOneLineAndTheFrameGoesOn) {
    Entity& p = t.Create("Player");
    Entity& g = t.Create("Gorilla", &p);
    // Added before the Recorder, so the final check shows that a throwing hook does not cost later
    // components their frame.
    g.AddComponent<Broken>();
    g.AddComponent<Recorder>();
    t.Step(0.25);
    auto lines = t.log.Lines();
    ASSERT_EQ(t.log.Count(LogLevel::Error), 1u);
    std::string line;
    for (auto& l : lines)
        if (l.level == LogLevel::Error) line = l.text;
    EXPECT_NE(line.find("/Player/Gorilla"), std::string::npos) << line;
    EXPECT_NE(line.find("Broken.OnFrame"), std::string::npos) << line;
    auto calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Gorilla.OnFrame"), calls.end());
}

TEST_F(Lifecycle, IndexOutOfRangeIsCaughtAtTheBoundary) {
    struct Indexer : Behaviour {
        std::vector<int> values;
        // at() throws std::out_of_range on the empty vector, where operator[] would be undefined
        // behaviour.
        void OnStart() override { values.at(3) = 1; }
    };
    t.Create("E").AddComponent<Indexer>();
    t.Step(0.25);
    EXPECT_EQ(t.log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(t.log.Contains("Indexer.OnStart"));
}

TEST_F(Lifecycle, DestroyDuringIterationIsSafe) {
    struct Killer : Behaviour {
        Ref<Entity> victim;
        void OnFrame() override {
            // The Ref turns empty as soon as Destroy is called, so this guard also keeps later
            // frames from destroying twice.
            if (victim) victim->world()->Destroy(*victim);
        }
    };
    // A is created before B, so Killer's OnFrame comes first. B is destroyed before its own turn,
    // gets no OnFrame that frame and is torn down once at its end.
    Entity& a = t.Create("A");
    auto& killer = a.AddComponent<Killer>();
    Entity& b = t.Create("B");
    b.AddComponent<Recorder>();
    killer.victim = &b;
    t.Step(0.25);
    auto calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.OnFrame"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.OnDestroy"), 1);
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
