// What a pointer or a shortcut key reaches when images lie over widgets: a raycast-target image stops
// it, unless it belongs to a widget (on the widget's entity or under it), which it then reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualButton.h"

using namespace ib;

namespace {

// A button at [0, 200)², and over its centre one image placed as the case says.
TEST(Raycast, ImagesOverAButtonStopOrPassThePointer) {
    struct Case {
        const char* name;
        const char* parent;  // "canvas": a later sibling (a panel); "button": the button's own icon; "self"
        bool raycastTarget;
        bool active;
        const char* want;  // the widget reached at the centre ("" for none)
    };
    const Case cases[] = {
        {"a panel over the button stops the pointer", "canvas", true, true, ""},
        {"a decoration that lets taps through", "canvas", false, true, "Button"},
        {"a hidden panel", "canvas", true, false, "Button"},
        {"the button's own icon counts as the button", "button", true, true, "Button"},
        {"the image on the button's entity", "self", true, true, "Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiFixture f;
        Entity& button = f.Place("Button", f.canvasEntity, 0, 0, 200, 200);
        button.AddComponent<Button>();
        const std::string parent = c.parent;
        Entity& holder = parent == "self"     ? button
                         : parent == "button" ? f.Place("Icon", button, 50, 50, 150, 150)
                                              : f.Place("Panel", f.canvasEntity, 0, 0, 1280, 720);
        holder.AddComponent<Image>().raycastTarget = c.raycastTarget;
        holder.SetActive(c.active || &holder == &button);
        Widget* hit = UiSystem::Of(f.t.world).HitTest({100, 100});
        EXPECT_EQ(hit ? hit->entity().name() : std::string(), c.want);

        // A real finger agrees: the button is pressed only when the hit test reaches it.
        auto& b = button.RequireComponent<Button>();
        f.Down(0, {100, 100});
        f.Frame();
        EXPECT_EQ(b.pressed(), *c.want != 0);
        f.Up(0, {100, 100});
        f.Frame();
    }
}

TEST(Raycast, AnImageOfAWidgetThatCannotTakeThePointerStillStopsIt) {
    test::UiFixture f;
    f.Place("Stick", f.canvasEntity, 0, 0, 640, 720).AddComponent<Joystick>();
    Entity& bar = f.Place("Bar", f.canvasEntity, 0, 0, 300, 40);
    bar.AddComponent<Image>();
    bar.AddComponent<Button>().interactable = false;
    EXPECT_EQ(UiSystem::Of(f.t.world).HitTest({100, 20}), nullptr);
    EXPECT_EQ(UiSystem::Of(f.t.world).HitTest({100, 200})->entity().name(), "Stick");
}

TEST(Raycast, AShortcutWorksOnlyWhereATapWouldReachItsWidget) {
    test::UiFixture f;
    Entity& e = f.Place("Transform", f.canvasEntity, 0, 0, 100, 100);
    e.SetActive(false);
    auto& b = e.AddComponent<Button>();
    b.shortcut = "T";
    e.SetActive(true);
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    Entity& panel = f.Place("PausePanel", f.canvasEntity, 0, 0, 1280, 720);
    panel.AddComponent<Image>();
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "behind the panel" : "panel hidden");
        panel.SetActive(shown);
        f.input.PressKey(Key::T);
        f.Frame();
        f.input.ReleaseKey(Key::T);
        f.Frame();
    }
    EXPECT_EQ(clicks, 1);
}

// Space and F hold "Gun" and "Punch" on a desktop: they press the on-screen buttons of those names,
// so listeners of the buttons hear them as they hear a finger.
TEST(Raycast, AKeyBoundToAVirtualButtonPressesItsOnScreenButton) {
    struct Case {
        const char* button;
        Key key;
    };
    for (const Case& c : {Case{"Gun", Key::Space}, Case{"Punch", Key::F}}) {
        SCOPED_TRACE(c.button);
        test::UiFixture f;
        Entity& e = f.Place(c.button, f.canvasEntity, 0, 0, 100, 100);
        e.SetActive(false);
        auto& pad = e.AddComponent<VirtualButton>();
        pad.buttonName = c.button;
        e.SetActive(true);
        std::vector<std::string> log;
        pad.onPress.AddListener([&] { log.push_back("press"); });
        pad.onRelease.AddListener([&] { log.push_back("release"); });
        f.input.PressKey(c.key);
        f.Frame();
        EXPECT_TRUE(pad.pressed());
        EXPECT_TRUE(VirtualInput::GetButton(c.button));
        f.input.ReleaseKey(c.key);
        f.Frame();
        EXPECT_FALSE(VirtualInput::GetButton(c.button));
        EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    }
}

}  // namespace
