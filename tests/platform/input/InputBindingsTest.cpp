// GCC 12 with optimisation warns about an uninitialised std::function inside <regex>'s own code
// (a false positive of the library, not of this file); the warning is an error in these builds.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/World.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"

using namespace ib;

namespace {

TEST(InputBindings, ARebindingTranslatesTheNewKeyAndRefusesAKeyAnotherActionHolds) {
    InputBindings b;
    // The rows run in order on one set of bindings and depend on it: Punch taking G frees F, which
    // lets Power bind to F in the last row.
    struct Case {
        const char* what;
        const char* action;
        Key key;
        const char* refusal;  // "" when it binds
    } cases[] = {
        {"a free key", "Punch", Key::G, ""},
        {"the key another action holds", "Fire", Key::G, "G is already Punch (gorilla)"},
        {"a default key still in use", "Fire", Key::T, "T is already Transform"},
        {"the screenshot key", "Power", Key::F12, "F12 cannot be bound"},
        {"an unknown action", "Fly", Key::H, "no action Fly"},
        {"the freed default key", "Power", Key::F, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(b.BindKey(c.action, c.key), c.refusal);
    }
    // Translate turns a pressed key into the default key of the action it is bound to, so game
    // code goes on reading default keys. G gives F, Punch's default; F gives E, Power's default; E
    // now belongs to no action and gives None rather than itself.
    EXPECT_EQ(b.Translate(Key::G), Key::F) << "G works what F worked: punching";
    EXPECT_EQ(b.Translate(Key::F), Key::E) << "F now works the power";
    EXPECT_EQ(b.Translate(Key::E), Key::None) << "E's action moved away";
    EXPECT_EQ(b.Translate(Key::K), Key::K) << "keys of no action pass";
    EXPECT_TRUE(b.consistent());
    b.ResetToDefaults();
    EXPECT_EQ(b.Translate(Key::G), Key::G);
    EXPECT_EQ(b.Translate(Key::F), Key::F);
}

TEST(InputBindings, PadButtonsRebindWithTheSameConflictRule) {
    InputBindings b;
    EXPECT_EQ(b.BindPad("Fire", GamepadButton::North), "North is already Transform");
    EXPECT_EQ(b.ActionOfPad(GamepadButton::South)->name, std::string("Fire"));
    EXPECT_EQ(b.BindPad("Fire", GamepadButton::RightShoulder), "");
    EXPECT_EQ(b.ActionOfPad(GamepadButton::RightShoulder)->name, std::string("Fire"));
    EXPECT_EQ(b.ActionOfPad(GamepadButton::South), nullptr);
    EXPECT_EQ(InputBindings::ParsePad(InputBindings::PadName(GamepadButton::DpadLeft)),
              GamepadButton::DpadLeft);
}

TEST(InputBindings, TheKeyboardGoesThroughThemAndThePhysicalKeyIsSeen) {
    World world;
    InputSystem& input = InputSystem::Of(world);
    ASSERT_EQ(input.bindings().BindKey("Punch", Key::G), "");
    // Physical presses pass through the bindings before the game sees them, while physicalKeyDown
    // keeps the untranslated key, so a key that lost its action is still reported.
    input.PressPhysicalKey(Key::G);
    world.Step(0.1);
    EXPECT_TRUE(input.GetKey(Key::F)) << "the game reads its punch key";
    EXPECT_FALSE(input.GetKey(Key::G));
    EXPECT_EQ(input.physicalKeyDown(), Key::G);
    // The release names the physical key too; it has to be translated the same way to let go of
    // the F that the press set.
    input.ReleasePhysicalKey(Key::G);
    world.Step(0.1);
    EXPECT_FALSE(input.GetKey(Key::F));
    EXPECT_EQ(input.physicalKeyDown(), Key::None);
    input.PressPhysicalKey(Key::F);  // its old key does nothing now
    world.Step(0.1);
    EXPECT_FALSE(input.GetKey(Key::F));
    EXPECT_EQ(input.physicalKeyDown(), Key::F);
}

// The README's table of controls says what the defaults are.
TEST(InputBindings, TheReadmesKeyTableMatchesTheDefaults) {
    std::ifstream in(IB_README);
    ASSERT_TRUE(in) << "README.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const InputBindings defaults;
    int rows = 0;
    for (const InputAction& a : defaults.actions()) {
        SCOPED_TRACE(a.name);
        const std::string pad =
            *InputBindings::PadName(a.defaultPad) ? InputBindings::PadName(a.defaultPad) : "-";
        // Must match the README byte for byte, single spaces included, so changing a label, a
        // default or the table's layout means changing both.
        const std::string row =
            std::string("| ") + a.label + " | " + KeyName(a.defaultKey) + " | " + pad + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << "the README lacks the row " << row;
        ++rows;
    }
    std::smatch m;
    // The match starts with the newline but stops at the last bar, leaving the next newline for
    // the following row. The key cell allows no hyphen, so a dashed separator line is not counted,
    // but any other three-cell row of this shape in the README is.
    const std::regex tableRow(R"(\n\| [^|\n]+ \| [A-Za-z0-9]+ \| [A-Za-z-]+ \|)");
    int inReadme = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), tableRow); it != std::sregex_iterator();
         ++it)
        ++inReadme;
    // Each action's row was looked for above, so equal counts leave no room for a row without an
    // action.
    EXPECT_EQ(inReadme, rows) << "the table lists exactly the game's actions";
}

}  // namespace
