// The options screen as a player works it: steps apply and are saved; controls rebind by pressing
// the new key or pad button, a key another action holds is refused and named.

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "state/GameOptions.h"

using namespace ib;

namespace {

class OptionsScreen : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The options are one object for the whole process, so they are reset on both sides of
        // each test: here against values left by earlier tests, in TearDown so that rebound keys
        // or a lowered volume do not reach later ones. The base SetUp runs first because it gives
        // the world its store.
        GameOptions::Instance().ResetToDefaults(t.world);
        GameOptions::Instance().ResetControls(t.world);
    }
    void TearDown() override {
        GameOptions::Instance().ResetToDefaults(t.world);
        GameOptions::Instance().ResetControls(t.world);
    }
    void OpenControlsOnTheMenu() {
        Load("MainMenu");
        t.Step(1.0 / 60);
        // Hides the consent prompt without answering it; while shown it would cover the options
        // button.
        E("/UI/Consent").SetActive(false);
        Tap("/UI/OptionsButton");
        Tap("/UI/Options/ControlsButton");
    }
    std::string Message() { return E("/UI/Options/Controls/Message").RequireComponent<Text>().text; }
    std::string Shown(const std::string& path) { return E(path + "/Label").RequireComponent<Text>().text; }
    // Presses a key as it is on the keyboard, before the bindings translate it. Press and release
    // each get a frame of their own, so the screen sees both.
    void Press(Key key) {
        InputSystem::Of(t.world).PressPhysicalKey(key);
        t.Step(1.0 / 60);
        InputSystem::Of(t.world).ReleasePhysicalKey(key);
        t.Step(1.0 / 60);
    }
};

TEST_F(OptionsScreen, AStepOnTheMenuAppliesAndIsSaved) {
    Load("MainMenu");
    t.Step(1.0 / 60);
    E("/UI/Consent").SetActive(false);
    Tap("/UI/OptionsButton");
    ASSERT_TRUE(Active("/UI/Options"));
    // Three steps down from the default volume end at 50%. The label shows the percentage, the
    // listener gets the fraction 0.5 and the store keeps the whole number 50.
    for (int i = 0; i < 3; ++i) Tap("/UI/Options/Rows/musicVolume/Less");
    EXPECT_EQ(E("/UI/Options/Rows/musicVolume/Value").RequireComponent<Text>().text, "50%");
    EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.5f);
    EXPECT_EQ(store->GetInt("options.musicVolume"), 50);
    Tap("/UI/Options/Back");
    EXPECT_FALSE(Active("/UI/Options"));
}

// The menus have their music, which the music volume sets, and every button clicks.
TEST_F(OptionsScreen, TheMenusPlayMusicAndTheirButtonsClick) {
    // MainMenu comes last because the options button tapped after the loop belongs to it.
    for (const char* scene : {"LevelSelect", "MainMenu"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        t.Step(1.0 / 60);
        const AudioSource& music = E("/Music").RequireComponent<AudioSource>();
        EXPECT_TRUE(music.music && music.isPlaying());
        EXPECT_FALSE(E("/UI/Click").RequireComponent<AudioSource>().isPlaying());
    }
    E("/UI/Consent").SetActive(false);
    Tap("/UI/OptionsButton");
    EXPECT_TRUE(E("/UI/Click").RequireComponent<AudioSource>().isPlaying());
}

TEST_F(OptionsScreen, ControlsRebindByPressingAndAKeyInUseIsRefused) {
    OpenControlsOnTheMenu();
    const std::string punch = "/UI/Options/Controls/Rows/Punch/Key",
                      fire = "/UI/Options/Controls/Rows/Fire/Key";
    EXPECT_EQ(Shown(punch), "F");
    // The tap makes the row wait for a key: its label turns into the prompt, and the next physical
    // key pressed becomes the binding.
    Tap(punch);
    EXPECT_EQ(Shown(punch), "press a key");
    Press(Key::G);
    EXPECT_EQ(Shown(punch), "G");
    EXPECT_EQ(store->GetText("options.key.Punch"), "G");
    // A rebound key is translated into the action's default key, so code that asks for F sees the
    // punch when G is pressed.
    EXPECT_EQ(InputSystem::Of(t.world).bindings().Translate(Key::G), Key::F);

    Tap(fire);
    Press(Key::G);
    // The refusal names the action that holds the key and leaves Fire's binding as it was, on
    // screen and in the store.
    EXPECT_EQ(Message(), "G is already Punch (gorilla)");
    EXPECT_EQ(Shown(fire), "Space") << "unchanged";
    EXPECT_EQ(store->GetText("options.key.Fire"), "Space");

    // A pad button, the same way.
    Tap("/UI/Options/Controls/Rows/Fire/Pad");
    InputSystem::Of(t.world).SetGamepadButton(GamepadButton::RightShoulder, true);
    t.Step(1.0 / 60);
    InputSystem::Of(t.world).SetGamepadButton(GamepadButton::RightShoulder, false);
    t.Step(1.0 / 60);
    EXPECT_EQ(store->GetText("options.pad.Fire"), "RightShoulder");

    // Reset writes the defaults to the store too, so the old binding does not return at the next
    // load.
    Tap("/UI/Options/Controls/Reset");
    EXPECT_EQ(Shown(punch), "F");
    EXPECT_EQ(store->GetText("options.key.Punch"), "F");
}

TEST_F(OptionsScreen, StoredControlsThatClashReadAsTheDefaultsWithOneWarning) {
    SettingsStore s;
    s.SetText("options.key.Punch", "Space");  // Fire's key too
    s.SetText("options.key.Transform", "G");
    // The log may already hold warnings, so later counts are compared with this one.
    const size_t warnings = t.log.Count(LogLevel::Warn);
    GameOptions::Instance().Load(s);
    EXPECT_EQ(GameOptions::Instance().bindings().Find("Punch")->key, Key::F);
    // G clashes with nothing, yet it is dropped as well: one clash sends the whole stored set back
    // to the defaults, not just the keys involved.
    EXPECT_EQ(GameOptions::Instance().bindings().Find("Transform")->key, Key::T);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), warnings + 1);

    SettingsStore swapped;  // a swap is no clash
    swapped.SetText("options.key.Punch", "Space");
    swapped.SetText("options.key.Fire", "F");
    // Punch takes Fire's default key while Fire takes Punch's. Clashes are judged on the complete
    // stored set, so no key is held twice here and no second warning is logged.
    GameOptions::Instance().Load(swapped);
    EXPECT_EQ(GameOptions::Instance().bindings().Find("Punch")->key, Key::Space);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), warnings + 1);
}

}  // namespace
