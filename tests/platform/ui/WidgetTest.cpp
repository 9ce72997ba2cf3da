/*
 * Drives widgets with simulated pointers and keys and checks what comes out: the widget hit, the
 * order of button events, virtual button and axis state, slider values and timed hiding. Tests
 * place entities on the fixture's canvas by corner coordinates, feed in Down, Move and Up or key
 * changes, and run Frame so that the UI handles them before the results are read. Joystick and
 * VirtualButton results are read through VirtualInput, while button events gather in a Clicks log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/HideAfter.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualButton.h"

using namespace ib;

namespace {

// Keeps the events of all watched buttons in one list, so a comparison checks their order across
// buttons as well as their number. The listeners hold this, so the object must stay at its address
// while a watched button can still fire.
struct Clicks {
    std::vector<std::string> log;
    void Watch(Button& b, const std::string& name) {
        // The name is captured by value because callers pass literals, and the temporary string
        // behind the reference is gone once Watch returns.
        b.onPress.AddListener([this, name] { log.push_back(name + " press"); });
        b.onRelease.AddListener([this, name] { log.push_back(name + " release"); });
        b.onClick.AddListener([this, name] { log.push_back(name + " click"); });
    }
};

// The fixture is a plain second base, so its canvas, input and world are used unqualified, and
// each test gets new ones.
struct WidgetTest : ::testing::Test, test::UiFixture {};

// Three overlapping buttons over the same point: A, then its child C, then A's later sibling B.
TEST_F(WidgetTest, HitTestPicksTheTopmostInteractableActiveWidget) {
    // The flags change B and C only; A stays active and interactable in each row and so is the
    // last candidate.
    struct Case {
        const char* what;
        bool bInteractable, bActive, cActive, bEnabled;
        const char* want;
    };
    const Case cases[] = {
        {"later sibling on top of an earlier one and its child", true, true, true, true, "B"},
        {"non-interactable top lets the pointer through to the child over its parent", false, true, true,
         true, "C"},
        {"inactive top does not hit", true, false, true, true, "C"},
        {"disabled widget does not hit", true, true, true, false, "C"},
        {"parent when the child is inactive", false, true, false, true, "A"},
    };
    for (const Case& c : cases) {
        // Each row needs its own scene, since the flags would otherwise carry over. It has its own
        // world too: the checks must go through g.t.world, as a bare t is the test's own fixture,
        // which has none of these buttons.
        test::UiFixture g;
        // The point (100, 100) lies inside all three rectangles (0 to 200, 50 to 150 and 80 to
        // 120), so only order and flags decide the hit.
        Entity& a = g.Place("A", g.canvasEntity, 0, 0, 200, 200);
        Entity& cc = g.Place("C", a, 50, 50, 150, 150);
        Entity& b = g.Place("B", g.canvasEntity, 80, 80, 120, 120);
        a.AddComponent<Button>();
        cc.AddComponent<Button>();
        auto& bb = b.AddComponent<Button>();
        bb.interactable = c.bInteractable;
        bb.SetEnabled(c.bEnabled);
        b.SetActive(c.bActive);
        cc.SetActive(c.cActive);
        Widget* hit = UiSystem::Of(g.t.world).HitTest({100, 100});
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(hit, nullptr) << c.what;
        EXPECT_EQ(hit->entity().name(), c.want) << c.what;
        EXPECT_EQ(UiSystem::Of(g.t.world).HitTest({500, 500}), nullptr);
    }
}

TEST_F(WidgetTest, HigherSortOrderCanvasIsOnTopWhateverTheHierarchy) {
    Entity& overlay = MakeCanvas("Overlay", -1);  // later in the hierarchy but sorted below
    Place("Low", overlay, 0, 0, 100, 100).AddComponent<Button>();
    Place("High", canvasEntity, 0, 0, 100, 100).AddComponent<Button>();
    EXPECT_EQ(UiSystem::Of(t.world).HitTest({50, 50})->entity().name(), "High");
}

TEST_F(WidgetTest, ButtonClicksOnlyWhenReleasedOverItself) {
    auto& play = Place("Play", canvasEntity, 100, 100, 200, 150).AddComponent<Button>();
    auto& cover = Place("Cover", canvasEntity, 300, 100, 400, 150).AddComponent<Button>();
    Clicks clicks;
    clicks.Watch(play, "play");
    clicks.Watch(cover, "cover");
    t.world.SetTimeScale(0);  // a pause menu still works

    // Press and release get a frame each, so that the pressed state and tint can be seen in
    // between.
    Down(0, {150, 120});
    Frame();
    EXPECT_TRUE(play.pressed());
    EXPECT_EQ(play.tint(), play.pressedColor);
    // Released 5 px away from the press: a click needs the same button under the pointer, not the
    // same point.
    Up(0, {150, 125});
    Frame();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"play press", "play release", "play click"}));

    clicks.log.clear();
    Down(0, {150, 120});
    Move(0, {350, 120});  // dragged off onto another button and released there
    // Press, drag and release all come before one Frame, and the press must still be reported.
    // Cover is watched too, so an event on the button under the release would show up in the log.
    Up(0, {350, 120});
    Frame();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"play press", "play release"}));

    clicks.log.clear();
    Down(0, {150, 120});
    Frame();
    play.interactable = false;  // turned off while held: release without a click
    Up(0, {150, 120});
    Frame();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"play press", "play release"}));
    EXPECT_EQ(play.tint(), play.disabledColor);
}

TEST_F(WidgetTest, DeactivatingAHeldButtonReleasesIt) {
    Entity& e = Place("Fire", canvasEntity, 0, 0, 100, 100);
    auto& b = e.AddComponent<Button>();
    Clicks clicks;
    clicks.Watch(b, "fire");
    Down(1, {50, 50});
    Frame();
    // The whole log is compared at the end, so the button must report just one release: the Up
    // over the hidden button may add neither a second one nor a click.
    e.SetActive(false);
    Up(1, {50, 50});
    Frame();
    // Shown again before the check, so that a press kept across the hiding would be seen.
    e.SetActive(true);
    Frame();
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"fire press", "fire release"}));
    EXPECT_FALSE(b.pressed());
}

TEST_F(WidgetTest, StickAndButtonWorkWithTwoPointersAtOnce) {
    // The two rectangles do not overlap, so each pointer can belong to one widget only.
    Entity& stickArea = Place("StickArea", canvasEntity, 0, 0, 640, 720);
    auto& stick = stickArea.AddComponent<Joystick>();
    Place("Gun", canvasEntity, 1000, 100, 1200, 300).AddComponent<VirtualButton>().buttonName = "Gun";
    input.desktopKeys = false;

    Down(1, {200, 200});  // the stick centres here
    Down(2, {1100, 200});
    Frame();
    EXPECT_TRUE(stick.held());
    EXPECT_TRUE(VirtualInput::GetButtonDown("Gun"));
    // The stick reads 0 at the touched point although the middle of its rectangle is (320, 360).
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);

    Move(1, {250, 100});  // +50 right, -100 down over radius 100
    Move(2, {1150, 250});
    Frame();
    // The offset (50, -100) is about 111.8 long, so it is scaled down as a whole to about (0.447,
    // -0.894). Limiting each axis by itself would give (0.5, -1) and bend the direction.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 50 / std::sqrt(12500.0f), 1e-5f);  // capped at length 1
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), -100 / std::sqrt(12500.0f), 1e-5f);
    EXPECT_TRUE(VirtualInput::GetButton("Gun"));
    // GetButtonDown holds for the frame of the press only, while GetButton stays true as long as
    // the pointer is down.
    EXPECT_FALSE(VirtualInput::GetButtonDown("Gun"));

    Up(2, {1150, 250});  // stop firing, keep steering
    Move(1, {230, 200});
    Frame();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Gun"));
    EXPECT_FALSE(VirtualInput::GetButton("Gun"));
    // (230 - 200) / 100 = 0.3: the centre is still where the pointer first went down, even after
    // the drag beyond the radius.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);

    Move(1, {900, 200});  // dragged far outside the stick's rect: still the stick's pointer
    Frame();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
    Up(1, {900, 200});
    Frame();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(stick.held());
}

TEST_F(WidgetTest, StickRadiusIsInReferencePixels) {
    Screen::SetSize(2560, 1440);  // scale 2
    auto& stick = Place("Stick", canvasEntity, 0, 0, 640, 720).AddComponent<Joystick>();
    stick.radius = 50;
    input.desktopKeys = false;
    Down(1, {400, 400});
    Move(1, {450, 400});  // 50 screen px = 25 reference px
    Frame();
    // 25 / 50 = 0.5; a radius measured in screen pixels would already give 1.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.5f, 1e-5f);
}

TEST_F(WidgetTest, DisablingAHeldVirtualButtonReleasesItsButton) {
    Entity& e = Place("Punch", canvasEntity, 0, 0, 100, 100);
    e.AddComponent<VirtualButton>().buttonName = "Punch";
    Down(3, {10, 10});
    Frame();
    ASSERT_TRUE(VirtualInput::GetButton("Punch"));
    // No Frame runs before the check, so the button has to be let go within SetActive itself.
    e.SetActive(false);
    EXPECT_FALSE(VirtualInput::GetButton("Punch"));
}

TEST_F(WidgetTest, SliderKeepsItsValueInRange) {
    auto& s = Place("Volume", canvasEntity, 100, 0, 300, 50).AddComponent<Slider>();
    s.minValue = 2;
    s.maxValue = 6;
    int changes = 0;
    s.onValueChanged.AddListener([&] { ++changes; });
    struct Case {
        float set, value, fill;
    };
    // The fill is (value - 2) / 4, so 2.5 gives 0.125. NAN falls back to the minimum. It follows
    // 2.5 on purpose: after -3 the value would already be 2 and the set would not count as a
    // change.
    const Case cases[] = {{4, 4, 0.5f}, {9, 6, 1}, {-3, 2, 0}, {2.5f, 2.5f, 0.125f}, {NAN, 2, 0}};
    for (const Case& c : cases) {
        s.SetValue(c.set);
        EXPECT_EQ(s.value, c.value) << c.set;
        EXPECT_NEAR(s.fillFraction(), c.fill, 1e-6f) << c.set;
    }
    EXPECT_EQ(changes, 5);
    s.SetValue(1);  // clamps to the value it already has: no change reported
    EXPECT_EQ(changes, 5);

    // (150 - 100) / 200 = 0.25 of the width, and 2 + 0.25 * 4 = 3.
    Down(0, {150, 25});  // a quarter across
    Frame();
    EXPECT_NEAR(s.value, 3, 1e-5f);
    // The pointer is far beyond the right edge at 300, yet it still drags the slider, which stops
    // at its maximum.
    Move(0, {1000, 25});
    Frame();
    EXPECT_EQ(s.value, 6);
}

TEST_F(WidgetTest, SliderFromASceneWithAValueOutOfRangeIsClampedOnCreate) {
    // The fields are written directly while the entity is outside the world, which bypasses
    // SetValue, so the clamp has to happen when the world adopts it.
    auto root = std::make_unique<Entity>("Loaded");
    auto& s = root->AddComponent<Slider>();
    s.maxValue = 10;
    s.value = 40;
    t.world.Adopt(std::move(root), &canvasEntity);
    EXPECT_EQ(s.value, 10);
    EXPECT_EQ(s.fillFraction(), 1);
}

TEST_F(WidgetTest, TapPressesAndClicksOnlyAnActiveInteractableButton) {
    Entity& e = Place("Play", canvasEntity, 0, 0, 100, 100);
    auto& b = e.AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    UiSystem& ui = UiSystem::Of(t.world);
    // Tap returns whether the button took it, and the click arrives within the call, without a
    // Frame. The two refused taps below must leave the count at 1.
    EXPECT_TRUE(ui.Tap(e));
    b.interactable = false;
    EXPECT_FALSE(ui.Tap(e));
    b.interactable = true;
    e.SetActive(false);
    EXPECT_FALSE(ui.Tap(e));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ShortcutKeyWorksAWidgetAsAFingerWould) {
    // A button clicks when its key goes up; a virtual button holds while its key is held; a widget
    // that cannot take a pointer ignores its key.
    Entity& e = Place("Transform", canvasEntity, 0, 0, 100, 100);
    auto& b = e.AddComponent<Button>();
    Clicks c;
    c.Watch(b, "T");
    Entity& g = Place("Gun", canvasEntity, 200, 0, 300, 100);
    // Inactive until its names are set, so that its first enable already finds them. The button
    // above was added while active and has to be turned off and on instead.
    g.SetActive(false);
    auto& gun = g.AddComponent<VirtualButton>();
    gun.buttonName = "Fire";
    gun.shortcut = "G";
    // Lower case on purpose: the name must match Key::T just as the upper-case "G" matches Key::G.
    b.shortcut = "t";
    g.SetActive(true);
    e.SetActive(false);
    e.SetActive(true);  // the key name is read on enable

    input.PressKey(Key::T);
    input.PressKey(Key::G);
    Frame();
    EXPECT_EQ(c.log, std::vector<std::string>{"T press"});
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    // A second frame without any key change: the hold must last until the key goes up.
    Frame();
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    input.ReleaseKey(Key::T);
    input.ReleaseKey(Key::G);
    Frame();
    EXPECT_EQ(c.log, (std::vector<std::string>{"T press", "T release", "T click"}));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));

    b.interactable = false;
    input.PressKey(Key::T);
    Frame();
    input.ReleaseKey(Key::T);
    Frame();
    // Still the three entries from before, so the key added neither a press nor a release.
    EXPECT_EQ(c.log.size(), 3u);
}

TEST_F(WidgetTest, HidingAButtonWhileItsKeyIsHeldReleasesItWithoutAClick) {
    Entity& e = Place("Pause", canvasEntity, 0, 0, 100, 100);
    e.SetActive(false);
    auto& b = e.AddComponent<Button>();
    b.shortcut = "Escape";
    e.SetActive(true);
    Clicks c;
    c.Watch(b, "P");
    input.PressKey(Key::Escape);
    Frame();
    e.SetActive(false);
    // The key goes up while the button is hidden, and showing the button again must not turn that
    // into a late click.
    input.ReleaseKey(Key::Escape);
    Frame();
    e.SetActive(true);
    Frame();
    EXPECT_EQ(c.log, (std::vector<std::string>{"P press", "P release"}));
}

TEST_F(WidgetTest, HideAfterHidesItsEntityEachTimeItIsShown) {
    Entity& hint = Place("Hint", canvasEntity, 0, 0, 100, 40);
    hint.SetActive(false);
    hint.AddComponent<HideAfter>().seconds = 2;
    hint.SetActive(true);
    // Three steps of 0.5 s make 1.5 s, short of the two seconds; two more make 2.5 s and pass
    // them.
    t.Step(0.5, 3);
    EXPECT_TRUE(hint.activeSelf());
    t.Step(0.5, 2);
    EXPECT_FALSE(hint.activeSelf());
    hint.SetActive(true);  // shown again: a fresh two seconds
    t.Step(0.5, 3);
    EXPECT_TRUE(hint.activeSelf());
    // The showing cut off here had already used 1.5 s, so a timer left over from it would run out
    // in the first of the next steps.
    hint.SetActive(false);
    hint.SetActive(true);  // hidden and shown meanwhile: the old timer does not cut the new showing short
    t.Step(0.5, 3);
    EXPECT_TRUE(hint.activeSelf());
    // The fourth step brings this showing to exactly 2 s, which is enough to hide it.
    t.Step(0.5);
    EXPECT_FALSE(hint.activeSelf());
}

}  // namespace
