// The per-frame passes visit only the behaviours that are switched on, in the order they were
// created, whatever was switched off and on in between.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace ib;

namespace {

// Shared by all tickers, so the order of names is the order in which the pass ran them.
std::vector<std::string> g_frames;

// Notes its entity's name each frame; runs `onFrame` after (to switch others mid-pass).
class Ticker : public Behaviour {
public:
    using Behaviour::SetResting;
    // Used up by the next frame. It is moved out and cleared before the call, so the callback may
    // set a new one without destroying itself while it runs.
    std::function<void()> onFrame;
    void OnFrame() override {
        g_frames.push_back(entity().name());
        if (onFrame) {
            auto once = std::move(onFrame);
            onFrame = nullptr;
            once();
        }
    }
};

// Empties the record, so each check sees only the frames since the last one.
std::vector<std::string> Take() {
    auto out = g_frames;
    g_frames.clear();
    return out;
}

// Four tickers created in the order A to D. One frame has already run and been forgotten, so the
// tests start with all four in the pass.
class HookList : public ::testing::Test {
protected:
    void SetUp() override {
        g_frames.clear();
        for (const char* name : {"A", "B", "C", "D"}) {
            Entity& e = t.Create(name);
            tickers.push_back(&e.AddComponent<Ticker>());
            entities.push_back(&e);
        }
        t.Step(0.02);
        Take();
    }
    test::TestWorld t;
    std::vector<Entity*> entities;
    std::vector<Ticker*> tickers;
};

using Names = std::vector<std::string>;

// Covers both switches, the whole entity (B) and the behaviour alone (C).
TEST_F(HookList, ASwitchedOffEntityIsSkippedAndRunsInItsOwnPlaceOnceBack) {
    entities[1]->SetActive(false);
    tickers[2]->SetEnabled(false);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "D"}));
    entities[1]->SetActive(true);
    tickers[2]->SetEnabled(true);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "C", "D"})) << "back in creation order, not at the end";
    // Off and on again between two frames: it runs once, in its place.
    entities[0]->SetActive(false);
    entities[0]->SetActive(true);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "C", "D"}));
}

// With A switching on C, the pass has yet to reach C, so it runs in the same frame. With C
// switching on A, that place has gone by, and A first shows up one frame later.
TEST_F(HookList, WhatAHookSwitchesOnRunsInThisPassOnlyWhenItComesLater) {
    struct Case {
        const char* name;
        int switcher, target;
        Names thisFrame;
    };
    const Case cases[] = {
        {"a later one runs in this pass", 0, 2, {"A", "B", "C", "D"}},
        {"an earlier one waits for the next frame", 2, 0, {"B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entities[c.target]->SetActive(false);
        t.Step(0.02);
        Take();
        // Copied into a local so that the callback holds the pointer itself and not a reference to
        // the loop's case.
        Entity* target = entities[c.target];
        tickers[c.switcher]->onFrame = [target] { target->SetActive(true); };
        t.Step(0.02);
        EXPECT_EQ(Take(), c.thisFrame);
        t.Step(0.02);
        EXPECT_EQ(Take(), (Names{"A", "B", "C", "D"}));
    }
}

// Unlike a behaviour switched back on, a new one waits, even though its place at the end is still
// ahead of the pass.
TEST_F(HookList, ABehaviourCreatedDuringThePassWaitsForTheNextFrame) {
    Entity* made = nullptr;
    tickers[0]->onFrame = [&] {
        made = &t.Create("E");
        made->AddComponent<Ticker>();
    };
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "C", "D"}));
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "C", "D", "E"}));
}

// Lengths are read after a step each time, once the pass has had a frame to take in the switch.
TEST_F(HookList, PooledCopiesLyingSwitchedOffAreNotVisited) {
    const size_t before = t.world.frameHookListLength();
    EXPECT_EQ(before, 4u);
    Entity& pool = t.Create("Pool");
    for (int i = 0; i < 100; ++i) t.Create("Impact", &pool).AddComponent<Ticker>();
    t.Step(0.02);
    EXPECT_EQ(t.world.frameHookListLength(), before + 100);
    pool.SetActive(false);
    t.Step(0.02);
    EXPECT_EQ(t.world.frameHookListLength(), before) << "the frame pass still looks at the pool";
    pool.SetActive(true);
    t.Step(0.02);
    EXPECT_EQ(t.world.frameHookListLength(), before + 100);
    // Three frames add up: 104 with the pool on, 4 with it off and 104 with it back on, 212 in
    // all.
    EXPECT_EQ(Take().size(), 4u + 100 + 4 + 4 + 100);
}

TEST_F(HookList, ARestingBehaviourIsLeftOutUntilItWakesWhateverIsSwitchedInBetween) {
    tickers[1]->SetResting(true);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "C", "D"}));
    EXPECT_EQ(t.world.frameHookListLength(), 3u) << "the pass no longer looks at it";
    EXPECT_TRUE(tickers[1]->enabled()) << "resting is not being switched off";

    // Switched off and on again, it still rests: only waking brings it back.
    entities[1]->SetActive(false);
    entities[1]->SetActive(true);
    tickers[1]->SetEnabled(false);
    tickers[1]->SetEnabled(true);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "C", "D"}));

    // Woken by an earlier behaviour's hook: back in its own place in this very pass.
    tickers[0]->onFrame = [this] { tickers[1]->SetResting(false); };
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "C", "D"}));

    // Put to rest by an earlier one mid-pass: it does not run.
    tickers[0]->onFrame = [this] { tickers[2]->SetResting(true); };
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "D"}));
    // Woken while switched off, it runs once it is switched on again.
    entities[2]->SetActive(false);
    tickers[2]->SetResting(false);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "D"}));
    entities[2]->SetActive(true);
    t.Step(0.02);
    EXPECT_EQ(Take(), (Names{"A", "B", "C", "D"}));
}

}  // namespace
