/*
 * Checks how key, gamepad, pointer and on-screen control events become the per-frame state that
 * game code reads. Events are fed in between frames, a world step turns them into down, up and
 * held values, and the checks read these through Input, VirtualInput or the input system itself.
 * The fixture gives each of its tests a new world; the static calls name no world, so they rely on
 * that one being current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualControls.h"
#include "platform/input/VirtualInput.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Records what game code sees in OnFrame, frame by frame.
class KeyProbe : public Behaviour {
public:
    struct Seen {
        bool down, up, held;
    };
    std::vector<Seen> seen;
    void OnFrame() override {
        // Read inside OnFrame, since down and up last a single frame and the test steps several
        // frames at a time.
        seen.push_back({Input::GetKeyDown(Key::K), Input::GetKeyUp(Key::K), Input::GetKey(Key::K)});
    }
};

struct InputTest : ::testing::Test {
    test::TestWorld t;
    InputSystem& input = InputSystem::Of(t.world);
};

TEST_F(InputTest, KeyWentDownAndUpForOneFrameOnly) {
    auto& probe = t.Create("Probe").AddComponent<KeyProbe>();
    input.PressKey(Key::K);
    t.Step(0.1, 3);
    input.ReleaseKey(Key::K);
    t.Step(0.1, 2);
    input.PressKey(Key::K);  // a tap shorter than a frame still shows both edges, in one frame
    input.ReleaseKey(Key::K);
    t.Step(0.1, 2);
    struct Row {
        bool down, up, held;
    };
    // Seven rows for 3 + 2 + 2 frames. In the sixth the key went down and up between two frames:
    // both edges show though it is not held.
    const Row want[] = {{true, false, true},  {false, false, true},  {false, false, true},
                        {false, true, false}, {false, false, false}, {true, true, false},
                        {false, false, false}};
    ASSERT_EQ(probe.seen.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(probe.seen[i].down, want[i].down);
        EXPECT_EQ(probe.seen[i].up, want[i].up);
        EXPECT_EQ(probe.seen[i].held, want[i].held);
    }
}

TEST_F(InputTest, RepeatedPressOfAHeldKeyIsNotANewDown) {
    input.PressKey(Key::Space);
    t.Step(0.1);
    input.PressKey(Key::Space);  // key repeat from the backend
    t.Step(0.1);
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
}

TEST(KeyNames, ParseAndNameAgree) {
    for (size_t i = 1; i < kKeyCount; ++i) {
        auto k = static_cast<Key>(i);
        EXPECT_EQ(ParseKey(KeyName(k)), k) << KeyName(k);
    }
    struct Case {
        const char* name;
        Key key;
    };
    // Names are matched without regard to case, some keys have aliases such as esc and Enter, and
    // unknown text gives Key::None.
    const Case cases[] = {{"K", Key::K},
                          {"k", Key::K},
                          {"Escape", Key::Escape},
                          {"esc", Key::Escape},
                          {"Return", Key::Return},
                          {"Enter", Key::Return},
                          {"F12", Key::F12},
                          {"7", Key::Digit7},
                          {"LeftShift", Key::LeftShift},
                          {"Left", Key::LeftArrow},
                          {"Space", Key::Space},
                          {"", Key::None},
                          {"KK", Key::None},
                          {"F13", Key::None},
                          {"None", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(ParseKey(c.name), c.key) << '"' << c.name << '"';
}

TEST_F(InputTest, KeyboardAxisIsSmoothedAndSnapsThroughZeroOnReversal) {
    input.PressKey(Key::D);
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        t.Step(0.1);
        seen.push_back(Input::GetAxis("Horizontal"));
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    }
    // The axis moves 3 units per second, 0.3 per 0.1 s frame; the fourth step would reach 1.2 and
    // stops at 1.
    const float rise[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(seen[i], rise[i], 1e-5f) << i;

    // The axis is still at 1 when the direction flips: the value drops to 0 first and then moves
    // 0.3 the other way. Sliding back from 1 would leave it at 0.7.
    input.ReleaseKey(Key::D);
    input.PressKey(Key::LeftArrow);
    t.Step(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);  // not 1 - 0.3
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

    input.ReleaseKey(Key::LeftArrow);
    // Half a frame's time gives back 0.15; the 0.1 s after it would move 0.3 and stops at 0
    // instead of overshooting.
    t.Step(0.05);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);  // gravity back toward 0
    t.Step(0.1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxesMoveAtTimeScaleZero) {
    t.world.SetTimeScale(0);
    input.PressKey(Key::W);
    // Smoothing uses unscaled time, so 0.2 s gives 0.6 though game time stands still.
    t.Step(0.1, 2);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-5f);
}

TEST_F(InputTest, GamepadStickFeedsEngineAxesPastItsDeadZone) {
    input.SetGamepadAxis(GamepadAxis::LeftX, 0.6f);
    input.SetGamepadAxis(GamepadAxis::LeftY, 0.1f);
    t.Step(0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);  // (0.6 - 0.2) / 0.8, not smoothed
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5f, 1e-5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    input.SetGamepadAxis(GamepadAxis::LeftX, -5);  // out of range: clamped
    t.Step(0.1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroWithOneWarning) {
    // Three reads of the misspelt name must log once, so a query made each frame does not flood
    // the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Input::GetAxis("Horizonal"), 0.0f);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 1u);
}

TEST_F(InputTest, PointerEventsArriveInOrderForOneFrame) {
    input.PointerDown(1, {10, 20});
    input.PointerDown(2, {30, 40});
    input.PointerMove(1, {11, 21});
    input.PointerUp(7, {0, 0});  // never went down: dropped
    t.Step(0.1);
    auto events = input.pointerEvents();
    // Two downs and the move; the up of pointer 7 is left out. Pointers 1 and 2 stay down after
    // their events are gone, so the count below is still 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].pointer, 1);
    EXPECT_EQ(events[2].phase, PointerPhase::Move);
    Vec2 at;
    EXPECT_TRUE(input.IsPointerDown(1, &at));
    EXPECT_EQ(at, Vec2(11, 21));
    t.Step(0.1);
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_EQ(input.pointerCount(), 2u);
}

TEST_F(InputTest, VirtualButtonSetBetweenFramesIsDownForTheNextFrameOnly) {
    VirtualInput::SetButton("Punch", true);
    t.Step(0.1);
    EXPECT_TRUE(VirtualInput::GetButtonDown("Punch"));
    EXPECT_TRUE(VirtualInput::GetButton("Punch"));
    t.Step(0.1);
    EXPECT_FALSE(VirtualInput::GetButtonDown("Punch"));
    EXPECT_TRUE(VirtualInput::GetButton("Punch"));
    VirtualInput::SetButton("Punch", false);
    t.Step(0.1);
    EXPECT_TRUE(VirtualInput::GetButtonUp("Punch"));
    EXPECT_FALSE(VirtualInput::GetButton("Punch"));
    t.Step(0.1);
    EXPECT_FALSE(VirtualInput::GetButtonUp("Punch"));
}

TEST_F(InputTest, DesktopKeysFeedTheVirtualLayerUnlessAControlSetsIt) {
    input.PressKey(Key::Space);
    input.PressKey(Key::LeftShift);
    input.PressKey(Key::A);
    t.Step(0.1);
    EXPECT_TRUE(VirtualInput::GetButtonDown("Gun"));
    EXPECT_TRUE(VirtualInput::GetButton("Shift"));
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), -0.3f, 1e-5f);
    // No step comes before the read: a control's axis applies at once, ahead of the -0.3 the A key
    // gives.
    VirtualInput::SetAxis("Horizontal", 0.75f);  // the on-screen stick wins while deflected
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.75f);
    t.Step(0.1);
    EXPECT_FALSE(VirtualInput::GetButtonDown("Gun"));
    EXPECT_TRUE(VirtualInput::GetButton("Gun"));

    // Space is still pressed, so this shows the switch cutting the desktop keys off at once,
    // without a step.
    input.desktopKeys = false;  // as on a phone
    EXPECT_FALSE(VirtualInput::GetButton("Gun"));
    // Zero hands the axis back to the keys, but they are off, so it reads 0 while A is still held.
    VirtualInput::SetAxis("Horizontal", 0);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
