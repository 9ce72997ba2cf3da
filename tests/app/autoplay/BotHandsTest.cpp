// The autoplayer's fingers work the screen as a player's do: through pointer events that the UI routes,
// so a covered button cannot be tapped and the stick reads the push it is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/BotHands.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualButton.h"

using namespace ib;

namespace {

// A UI world with one pair of hands and a log that the button listeners write to, so a test can
// check which events came and in what order.
struct BotHandsTest : ::testing::Test, test::UiFixture {
    BotHands hands;
    std::vector<std::string> log;
    // One frame as the game runs it: the hands act before the frame.
    template <class F>
    void Act(F act) {
        // Comes before the act because this is where a finger that tapped in the last frame is
        // lifted; Frame() then lets the UI handle the events that were queued.
        hands.BeginFrame(t.world);
        act();
        Frame();
    }
};

TEST_F(BotHandsTest, ATapPressesTheButtonWithAFingerAndLiftsItTheNextFrame) {
    Entity& play = Place("Play", canvasEntity, 100, 100, 200, 150);
    auto& button = play.AddComponent<Button>();
    button.onPress.AddListener([this] { log.push_back("press"); });
    button.onClick.AddListener([this] { log.push_back("click"); });
    Act([&] { EXPECT_TRUE(hands.Tap(t.world, play)); });
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(log, (std::vector<std::string>{"press"}));
    // Called outside Act, so no BeginFrame has lifted the first finger yet and the tap is refused.
    EXPECT_FALSE(hands.Tap(t.world, play)) << "a second tap while the finger is still down";
    // An act that does nothing is enough to lift the finger, and the lift is what makes the click.
    Act([] {});
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click"}));
}

TEST_F(BotHandsTest, AButtonUnderAPanelOrOutOfReachIsNotTapped) {
    Entity& play = Place("Play", canvasEntity, 100, 100, 200, 150);
    auto& button = play.AddComponent<Button>();
    button.onClick.AddListener([this] { log.push_back("click"); });
    struct Case {
        const char* what;
        bool covered, interactable, active;
    };
    // Each row breaks one condition and leaves the other two fit for a tap, so a refusal can be
    // traced to that condition.
    for (const Case& c : {Case{"under a panel", true, true, true},
                          Case{"not interactable", false, false, true}, Case{"hidden", false, true, false}}) {
        SCOPED_TRACE(c.what);
        // Placed over the button in every row, but active only in the row that tests covering.
        Entity& panel = Place("Panel", canvasEntity, 0, 0, 640, 360);
        panel.AddComponent<Image>();
        panel.SetActive(c.covered);
        button.interactable = c.interactable;
        play.SetActive(c.active);
        Act([&] { EXPECT_FALSE(hands.Tap(t.world, play)); });
        // A refused tap must queue no pointer event at all, rather than send one that misses.
        EXPECT_TRUE(input.pending().empty());
        // A click comes only with the lift, one frame after the press, so a wrong tap would show
        // in the log after this frame.
        Act([] {});
        EXPECT_TRUE(log.empty());
        // The rows share one button: the panel goes, the button is restored, and a frame runs
        // before the next row.
        t.world.Destroy(panel);
        button.interactable = true;
        play.SetActive(true);
        Frame();
    }
}

TEST_F(BotHandsTest, TheStickReadsThePushAndLettingGoCentresIt) {
    Entity& area = Place("Stick", canvasEntity, 0, 0, 512, 432);
    auto& stick = area.AddComponent<Joystick>();
    stick.radius = 90;
    Entity& gun = Place("Gun", canvasEntity, 900, 50, 1030, 180);
    gun.AddComponent<VirtualButton>().buttonName = "Gun";
    // Each push has length 1, the last one too (0.36 + 0.64 = 1), so the stick is tested at full
    // deflection, including a diagonal with both signs negative.
    const Vec2 pushes[] = {{0, 1}, {1, 0}, {-0.6f, -0.8f}};
    for (Vec2 push : pushes) {
        Act([&] {
            hands.Steer(t.world, &area, push);
            hands.Hold(t.world, &gun);
        });
        // The same push for a second frame, so the stick is read with the finger already down and
        // held.
        Act([&] {
            hands.Steer(t.world, &area, push);
            hands.Hold(t.world, &gun);
        });
        // At a radius of 90 the tolerance of 0.02 is 1.8 units of finger travel.
        EXPECT_NEAR(stick.value().x, push.x, 0.02f);
        EXPECT_NEAR(stick.value().y, push.y, 0.02f);
        EXPECT_TRUE(input.virtualControls().GetButton("Gun"))
            << "one finger on the stick, another on the gun";
    }
    // One call must lift both fingers: the stick returns to its centre and the gun button is
    // released.
    Act([&] { hands.LetGo(t.world); });
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.value(), Vec2(0, 0));
    EXPECT_FALSE(input.virtualControls().GetButton("Gun"));
}

}  // namespace
