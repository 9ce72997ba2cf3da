/*
 * Checks when delayed calls, repeating calls and coroutine sequences run, measured in game time
 * and in frames. Small behaviours record the time, frame or step of each call, and the tests
 * advance the world by fixed steps and compare the records. Calls are scheduled by name, so the
 * behaviours that use them register their operations during static initialisation. The tests also
 * cover a frozen time scale, cancelling, deactivation, destruction and exceptions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Reflection.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Records the game time of each call of its operations.
class Ticker : public Behaviour {
public:
    std::vector<double> ticks;
    std::vector<double> pings;
    void Tick() { ticks.push_back(Time::Now()); }
    void Ping() { pings.push_back(Time::Now()); }
    void Boom() { throw std::out_of_range("boom"); }
};

// Schedule accepts just the names registered here, which is why "Nope" is refused further down.
const bool reflected = [] {
    Reflect<Ticker>().Call("Tick", &Ticker::Tick).Call("Ping", &Ticker::Ping).Call("Boom", &Ticker::Boom);
    return true;
}();

class Timers : public ::testing::Test {
protected:
    test::TestWorld t;
    // Initialised after `t`, which it needs, as members are set up in declaration order.
    Ticker& ticker = t.Create("T").AddComponent<Ticker>();
};

TEST_F(Timers, RepeatingCallFiresOnItsGameSeconds) {
    ticker.ScheduleRepeating("Tick", 1.0f, 0.5f);
    // The first call comes at 1.0 and then one every 0.5, including the one due exactly at 2.5.
    // Quarter-second steps are exact in binary, so the times can be compared with ==.
    t.Step(0.25, 10);  // game time 2.5
    EXPECT_EQ(ticker.ticks, (std::vector<double>{1.0, 1.5, 2.0, 2.5}));
}

TEST_F(Timers, ZeroDelayRunsInTheSameFrameEvenAtTimeScaleZero) {
    t.world.SetTimeScale(0);
    struct Scheduler : Behaviour {
        Ref<Ticker> target;
        bool done = false;
        void OnFrame() override {
            // Scheduled from OnFrame, yet it must run within the single step below, so timers are
            // processed after the frame hooks.
            if (!done) target->Schedule("Tick", 0), done = true;
        }
    };
    t.Create("S").AddComponent<Scheduler>().target = &ticker;
    t.Step(0.25);
    EXPECT_EQ(ticker.ticks.size(), 1u);
    // A later call waits for game time, which does not move.
    ticker.Schedule("Ping", 0.1f);
    t.Step(0.25, 8);
    EXPECT_TRUE(ticker.pings.empty());
    EXPECT_EQ(Time::Now(), 0.0);
    t.world.SetTimeScale(1);
    // One step of 0.25 passes the 0.1 delay, which did not shrink at all during the eight frozen
    // frames.
    t.Step(0.25);
    EXPECT_EQ(ticker.pings.size(), 1u);
}

TEST_F(Timers, CancelStopsEveryCallOfTheBehaviour) {
    ticker.ScheduleRepeating("Tick", 0.25f, 0.25f);
    ticker.Schedule("Ping", 0.5f);
    t.Step(0.25);
    EXPECT_TRUE(ticker.IsScheduled("Tick"));
    // Without a name it drops every pending call of this behaviour: the repeating Tick, which has
    // fired once at 0.25, and the Ping due at 0.5.
    ticker.CancelScheduled();
    EXPECT_FALSE(ticker.IsScheduled());
    t.Step(0.25, 4);
    EXPECT_EQ(ticker.ticks.size(), 1u);
    EXPECT_TRUE(ticker.pings.empty());
}

TEST_F(Timers, CallsOutliveDisableAndDeactivationButNotDestruction) {
    ticker.Schedule("Tick", 0.5f);
    ticker.SetEnabled(false);
    t.Step(0.25, 2);
    EXPECT_EQ(ticker.ticks.size(), 1u);

    ticker.SetEnabled(true);
    ticker.entity().SetActive(false);
    // Scheduling on an inactive entity is accepted, whereas StartSequence refuses it.
    ticker.Schedule("Tick", 0.5f);
    t.Step(0.25, 2);
    EXPECT_EQ(ticker.ticks.size(), 2u);

    ticker.entity().SetActive(true);
    auto& other = t.Create("Other").AddComponent<Ticker>();
    other.Schedule("Tick", 0.25f);
    t.world.Destroy(other.entity());
    t.Step(0.25, 2);
    EXPECT_EQ(t.world.scheduledCallCount(), 0u);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(Timers, UnknownOperationAndThrowingCallAreReported) {
    // An unknown name throws at the Schedule call itself, while an exception inside a scheduled
    // call is logged when it runs.
    EXPECT_THROW(ticker.Schedule("Nope", 0), UnknownOperation);
    ticker.Schedule("Boom", 0);
    // Scheduled after Boom, so its one tick shows that the pass goes on past a call that throws.
    ticker.Schedule("Tick", 0);
    t.Step(0.25);
    EXPECT_EQ(t.log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(t.log.Contains("/T Ticker.Boom: boom"));
    EXPECT_EQ(ticker.ticks.size(), 1u);
}

// --- Sequences -----------------------------------------------------------------------------------

class Sequencer : public Behaviour {
public:
    std::vector<std::string> steps;
    bool flag = false;
    Sequence Timed() {
        steps.push_back("begin");
        co_await WaitSeconds{1};
        steps.push_back("after 1s");
        co_await NextFrame{};
        steps.push_back("next frame");
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("flag");
    }
};

class Sequences : public ::testing::Test {
protected:
    test::TestWorld t;
    Sequencer& seq = t.Create("S").AddComponent<Sequencer>();
};

TEST_F(Sequences, FirstStepRunsInsideTheStartCallThenWaitsInGameTime) {
    seq.StartSequence(seq.Timed());
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin"}));
    t.Step(0.25, 3);
    EXPECT_EQ(seq.steps.size(), 1u);
    // The fourth quarter-second completes the 1 s wait. The NextFrame after it is not met until
    // the following step, so the two records never fall in one frame.
    t.Step(0.25);  // game time 1.0
    EXPECT_EQ(seq.steps.back(), "after 1s");
    t.Step(0.25);
    EXPECT_EQ(seq.steps.back(), "next frame");
    t.Step(0.25, 3);
    EXPECT_EQ(seq.steps.size(), 3u);
    seq.flag = true;
    t.Step(0.25);
    EXPECT_EQ(seq.steps.back(), "flag");
    EXPECT_EQ(t.world.runningSequenceCount(), 0u);
}

TEST_F(Sequences, WaitSecondsIsFrozenAtTimeScaleZero) {
    seq.StartSequence(seq.Timed());
    t.world.SetTimeScale(0);
    t.Step(0.25, 20);
    EXPECT_EQ(seq.steps.size(), 1u);
    t.world.SetTimeScale(1);
    t.Step(0.25, 4);
    EXPECT_EQ(seq.steps.back(), "after 1s");
}

TEST_F(Sequences, DeactivationStopsThemAndDisablingDoesNot) {
    seq.StartSequence(seq.Timed());
    seq.SetEnabled(false);
    t.Step(0.25, 4);
    EXPECT_EQ(seq.steps.back(), "after 1s");
    // Stops the sequence at once, as the count is 0 before any step. Activating again does not
    // resume it, so the last record stays the same.
    seq.entity().SetActive(false);
    EXPECT_EQ(t.world.runningSequenceCount(), 0u);
    seq.entity().SetActive(true);
    t.Step(0.25, 4);
    EXPECT_EQ(seq.steps.back(), "after 1s");
    // Refused while inactive.
    seq.entity().SetActive(false);
    // The handle comes back empty and a warning is logged, not an error.
    EXPECT_FALSE(seq.StartSequence(seq.Timed()));
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 1u);
}

TEST_F(Sequences, ASequenceThatDeactivatesItsOwnEntityEndsCleanly) {
    struct SelfStopper : Behaviour {
        int after = 0;
        Sequence Run() {
            co_await NextFrame{};
            entity().SetActive(false);
            ++after;  // runs on to the next wait, then stops
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = t.Create("X").AddComponent<SelfStopper>();
    s.StartSequence(s.Run());
    t.Step(0.25, 3);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(t.world.runningSequenceCount(), 0u);
}

TEST_F(Sequences, DestroyStopsThem) {
    seq.StartSequence(seq.Timed());
    t.world.Destroy(seq.entity());
    t.Step(0.25, 8);
    EXPECT_EQ(t.world.runningSequenceCount(), 0u);
}

TEST_F(Sequences, AnExceptionInsideIsLoggedOnce) {
    struct Thrower : Behaviour {
        Ref<Entity> missing;
        Sequence Run() {
            co_await NextFrame{};
            missing->SetActive(true);
        }
    };
    auto& s = t.Create("X").AddComponent<Thrower>();
    s.StartSequence(s.Run());
    t.Step(0.25, 3);
    EXPECT_EQ(t.log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(t.log.Contains("/X Thrower.sequence"));
    EXPECT_EQ(t.world.runningSequenceCount(), 0u);
}

}  // namespace

namespace {

// Records the frame in which each of its waits lands (also its own teardown, so into a list it does not own).
class Landing : public Behaviour {
public:
    // Must be set before anything lands, and the list must outlive the world, since OnDestroy
    // writes through it as well.
    std::vector<int64_t>* frames = nullptr;
    void Land() { frames->push_back(Time::FrameCount()); }
    // Schedules itself with zero delay from inside the timer pass. If the pass picked up calls
    // added while it runs, this would never end.
    void Again() {
        Land();
        Schedule("Again", 0);
    }
    void OnDestroy() override { Land(); }
    Sequence After(double seconds) {
        co_await WaitSeconds{seconds};
        Land();
    }
};

const bool landingReflected = [] {
    Reflect<Landing>().Call("Land", &Landing::Land).Call("Again", &Landing::Again);
    return true;
}();

TEST(TimerPass, ACallScheduledInsideThePassWaitsForTheNextFrame) {
    std::vector<int64_t> again, repeating;  // outlive the world, whose teardown lands in them too
    test::TestWorld t;
    auto& l = t.Create("L").AddComponent<Landing>();
    l.frames = &again;
    l.Schedule("Again", 0);
    t.Step(0.25, 3);
    // One landing per frame, with frame numbers starting at 1.
    EXPECT_EQ(again, (std::vector<int64_t>{1, 2, 3}));
    // Repeating calls already due still catch up within one frame.
    auto& r = t.Create("R").AddComponent<Landing>();
    r.frames = &repeating;
    r.ScheduleRepeating("Land", 0, 0.1);
    // The frame covers 0.5 s, so calls are due at offsets 0, 0.1, 0.2, 0.3, 0.4 and 0.5, six in
    // all, and they land in frame 4. The parentheses below build six copies of 4, where braces
    // would build the list {6, 4}.
    t.Step(0.5);
    EXPECT_EQ(repeating, (std::vector<int64_t>(6, 4)));
}

TEST(TimerPass, DelaysLandInTheFrameTheirTimeIsReachedWhateverTheirType) {
    struct Case {
        const char* name;
        std::function<void(Landing&)> arrange;
        std::vector<int64_t> frames;
    };
    // A strict comparison against a game time of 0.1 would find this delay slightly too long and
    // land one frame late, in frame 2. The repeating case adds the excess again at each interval.
    const float tenth = 0.1f;  // as a float tunable holds it: 0.1 + 1.5e-9
    const std::vector<Case> cases = {
        {"Schedule 0.1", [](Landing& l) { l.Schedule("Land", 0.1); }, {1}},
        {"Schedule float 0.1", [&](Landing& l) { l.Schedule("Land", tenth); }, {1}},
        {"ScheduleRepeating float 0.1",
         [&](Landing& l) { l.ScheduleRepeating("Land", tenth, tenth); },
         {1, 2, 3}},
        {"WaitSeconds 0.1", [](Landing& l) { l.StartSequence(l.After(0.1)); }, {1}},
        {"WaitSeconds float 0.1", [&](Landing& l) { l.StartSequence(l.After(tenth)); }, {1}},
        {"Destroy after float 0.1", [&](Landing& l) { l.world().Destroy(l.entity(), tenth); }, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, whose teardown calls Land once more. The comparison comes
        // before that extra entry, except in the Destroy case, where OnDestroy is the landing
        // being tested.
        std::vector<int64_t> landed;
        test::TestWorld t;
        auto& l = t.Create("L").AddComponent<Landing>();
        l.frames = &landed;
        c.arrange(l);
        t.Step(0.1, 3);
        EXPECT_EQ(landed, c.frames);
    }
}

}  // namespace
