/*
 * Loads a menu from JSON, adopts it into a world and taps its button, covering the path from
 * parsed text through layout and input to a reflected method call. MenuTarget must be registered
 * before parsing, since the scene names its type and method only as strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/core/Reflection.h"
#include "platform/scene/SceneParser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace ib;

namespace {

struct MenuTarget : Behaviour {
    int level = -1;
    void PlayLevel(int n) { level = n; }
};
// Initialising this constant performs the registration before main starts the tests.
const bool reflected = [] {
    Reflect<MenuTarget>().Call("PlayLevel", &MenuTarget::PlayLevel);
    return true;
}();

const char* kMenu = R"({ "entities": [
  { "name": "Menu", "components": [ { "type": "MenuTarget" } ] },
  { "name": "UI", "components": [ { "type": "Canvas", "referenceResolution": [640, 360], "sortOrder": 2 } ],
    "children": [
      { "name": "Play", "components": [
          { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
            "sizeDelta": [100, 50], "anchoredPosition": [-10, 10] },
          { "type": "Image", "sprite": "play.png", "color": "#FF0000FF" },
          { "type": "Text", "text": "Play", "fontSize": 20, "alignment": "MiddleCenter" },
          { "type": "Button", "interactable": true,
            "onClick": [ { "target": "/Menu", "component": "MenuTarget", "call": "PlayLevel", "arg": 3 } ] } ] }
    ] }
] })";

TEST(UiScene, LoadedButtonLaysOutScalesAndCallsItsBinding) {
    test::UiFixture f;  // 1280 × 720 screen: the 640 × 360 canvas scales by 2
    SceneParser parser;
    // Lets the scene name play.png without the test supplying that image.
    parser.SetCheckAssets(false);
    ParsedTree tree;
    std::string error;
    ASSERT_TRUE(parser.Parse("menu.json", kMenu, tree, error)) << error;
    // Only the roots are moved out; tree stays alive for the callback that applies its fixups.
    f.t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });

    Entity& play = *f.t.world.Find("/UI/Play");
    EXPECT_EQ(play.RequireComponent<Text>().alignment, TextAlignment::MiddleCenter);
    EXPECT_EQ(play.RequireComponent<Image>().color, Color::Red());
    // In canvas units the pivot is at (640 - 10, 10), giving x 530 to 630 and y 10 to 60, then
    // doubled.
    EXPECT_EQ(UiRect::ScreenRectOf(play), (Rect{{1060, 20}, {1260, 120}}));

    // Press and release both arrive before a single frame, and must still count as a click.
    f.Down(1, {1200, 60});
    f.Up(1, {1200, 60});
    f.Frame();
    EXPECT_EQ(f.t.world.Find("/Menu")->RequireComponent<MenuTarget>().level, 3);
    EXPECT_EQ(f.t.Errors(), 0u);
}

}  // namespace
