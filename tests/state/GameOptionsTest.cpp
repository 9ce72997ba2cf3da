/*
 * Checks the option singleton from three sides: how a step is clamped, saved and loaded again, how
 * its store keys stay apart from the progress record, and how values reach the audio, camera,
 * particle, device and text settings. Step moves an option by a number of positions relative to
 * its present value, so expected results depend on starting from the defaults. The fixture gives
 * the world a fresh in-memory store and resets the options before each test. The last test goes
 * furthest, playing a known tone and measuring the mixed peak.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiPainter.h"
#include "state/GameOptions.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

class GameOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<SettingsStore>();
        // The store is attached before the reset, because the reset is given the world and should
        // work against this test's store.
        t.world.SetStore(store);
        GameOptions::Instance().ResetToDefaults(t.world);
    }
    // The options live in a singleton that outlasts the fixture, so they are put back for whatever
    // test runs next in the same process.
    void TearDown() override { GameOptions::Instance().ResetToDefaults(t.world); }
    test::TestWorld t;
    std::shared_ptr<SettingsStore> store;
};

TEST_F(GameOptionsTest, AStepIsSavedUnderItsOwnKeyAndALaterLoadFindsIt) {
    GameOptions& o = GameOptions::Instance();
    // Music volume starts at 80 and moves by 10, so three steps down give 50. Graphics drops two
    // levels from High to Low, and the frame cap goes from 60 to 30.
    ASSERT_TRUE(o.Step(t.world, "musicVolume", -3));
    ASSERT_TRUE(o.Step(t.world, "graphics", -2));
    ASSERT_TRUE(o.Step(t.world, "frameCap", -1));
    ASSERT_TRUE(o.Step(t.world, "textSize", 5));  // past the end: the largest
    EXPECT_EQ(store->GetInt("options.musicVolume"), 50);
    EXPECT_EQ(store->GetInt("options.graphics"), GameOptions::Low);
    // A lower bound: each of the four successful steps has to flush at least once, and further
    // flushes are allowed.
    EXPECT_GE(store->flushCount(), 4);

    // A new run: the options come back from the store.
    o.ResetToDefaults(t.world);
    SettingsStore copy;
    // Only integer entries are carried over; get_if returns null for a value of another type,
    // which is then skipped. The four stepped options are written afterwards, so the load does not
    // depend on what the reset left in the store.
    for (const auto& [key, value] : store->values())
        if (const int64_t* n = std::get_if<int64_t>(&value)) copy.SetInt(key, *n);
    copy.SetInt("options.musicVolume", 50);
    copy.SetInt("options.graphics", GameOptions::Low);
    copy.SetInt("options.frameCap", 30);
    copy.SetInt("options.textSize", 150);
    o.Load(copy);
    EXPECT_EQ(o.musicVolume, 50);
    EXPECT_EQ(o.graphics, GameOptions::Low);
    EXPECT_EQ(o.frameCap, 30);
    EXPECT_EQ(o.textSize, 150);
    EXPECT_EQ(o.Describe("frameCap"), "30 fps");
    EXPECT_EQ(o.Describe("graphics"), "Low");
    // A name that matches no option is reported by returning false.
    EXPECT_FALSE(o.Step(t.world, "noSuchOption", 1));
}

TEST_F(GameOptionsTest, ItsKeysNeverTouchTheProgressRecordOrThePromptsAnswers) {
    // Emptied first, so that the counts below include nothing the fixture's reset may have
    // written.
    store->DeleteAll();
    Preferences::Instance().Load();
    Preferences::Instance().SetLevel(7);
    store->SetInt(Preferences::RatingKey(0), 3);
    store->SetInt("IsFirsttime", 1);
    const auto before = store->values();
    GameOptions::Instance().Save(*store);
    const size_t controls =
        2 * GameOptions::Instance().bindings().actions().size();  // a key and a button each
    // The size is what reveals a collision: if an option reused an existing key, Save would
    // overwrite that entry and the total would come out smaller than the sum.
    EXPECT_EQ(store->values().size(), before.size() + GameOptions::kOptionCount + controls)
        << "no key shared";
    for (const auto& [key, value] : store->values()) {
        if (!before.contains(key)) {
            EXPECT_TRUE(key.starts_with("options.")) << key;
        }
    }
    for (const auto& [key, value] : before) EXPECT_EQ(store->values().at(key), value) << key;
    for (const auto& option : GameOptions::Options())
        EXPECT_TRUE(GameOptions::StoreKey(option.name).starts_with("options.")) << option.name;
}

TEST_F(GameOptionsTest, BadOrMissingStoredValuesReadAsDefaultsWithOneWarning) {
    SettingsStore s;
    s.SetText("options.musicVolume", "loud");        // a text
    s.SetInt("options.soundVolume", 55);             // not one of its steps
    s.SetInt("options.frameCap", int64_t{1} << 40);  // beyond 32 bits
    s.SetInt("options.graphics", -1);                // below the lowest level
    s.SetInt("options.controlsSize", 150);           // good
    GameOptions& o = GameOptions::Instance();
    // Warnings are compared with the count before the load, so earlier log lines do not matter.
    // Four values are bad and one is missing, yet the load adds a single warning.
    const size_t warnings = t.log.Count(LogLevel::Warn);
    o.Load(s);
    EXPECT_EQ(o.musicVolume, 80);
    EXPECT_EQ(o.soundVolume, 100);
    EXPECT_EQ(o.frameCap, 60);
    EXPECT_EQ(o.graphics, GameOptions::High);
    EXPECT_EQ(o.controlsSize, 150);
    EXPECT_EQ(o.textSize, 100) << "missing: its default";
    EXPECT_EQ(t.log.Count(LogLevel::Warn), warnings + 1);
}

TEST_F(GameOptionsTest, ApplyingHandsEachOptionToTheEngine) {
    GameOptions& o = GameOptions::Instance();
    // Percentages become factors: five steps of 10 down from 100 give 50 and so 0.5, while one
    // text step up gives 125 and so 1.25.
    o.Step(t.world, "soundVolume", -5);  // 50 %
    o.Step(t.world, "cameraSpeed", 2);   // 150 %
    o.Step(t.world, "invertCamera", 1);
    o.Step(t.world, "graphics", -2);
    o.Step(t.world, "frameCap", -1);
    o.Step(t.world, "textSize", 1);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(OrbitCamera::turnScale(), 1.5f);
    EXPECT_TRUE(OrbitCamera::pitchInverted());
    EXPECT_FLOAT_EQ(ParticleEffect::density(), GameOptions::GraphicsFor(GameOptions::Low).particleDensity);
    EXPECT_EQ(Device::targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(UiPainter::textScale(), 1.25f);
}

TEST_F(GameOptionsTest, EachLighterGraphicsLevelDrawsLess) {
    const GraphicsSettings low = GameOptions::GraphicsFor(GameOptions::Low);
    const GraphicsSettings medium = GameOptions::GraphicsFor(GameOptions::Medium);
    const GraphicsSettings high = GameOptions::GraphicsFor(GameOptions::High);
    EXPECT_FALSE(low.shadows);
    EXPECT_TRUE(medium.shadows && high.shadows);
    // Shadow map sizes are compared only between medium and high, since the low level draws no
    // shadows.
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_LT(low.particleDensity, medium.particleDensity);
    EXPECT_LT(medium.particleDensity, high.particleDensity);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_EQ(high.renderScale, 1.0f);
}

// The volumes reach the mixer: music and effects each follow their own option.
TEST_F(GameOptionsTest, TheVolumesReachTheMix) {
    // One second of a constant sample at 48 kHz, long enough to outlast the 0.1 s step. Its level
    // is 16384/32768 = 0.5, so the expected peak is 0.5 times the volume: 0.4 at 80 %, 0.15 at 30
    // %.
    auto tone = [] { return AudioClip::FromSamples("tone", 48000, 1, std::vector<int16_t>(48000, 16384)); };
    auto& music = t.Create("Music").AddComponent<AudioSource>();
    // This flag makes the source follow the music volume; the other source leaves it unset and
    // follows the sound volume.
    music.music = true;
    music.SetClip(tone());
    auto& effect = t.Create("Effect").AddComponent<AudioSource>();
    effect.SetClip(tone());
    GameOptions& o = GameOptions::Instance();
    struct Case {
        const char* what;
        int musicSteps, soundSteps;  // from the defaults (80 %, 100 %)
        bool musicPlays, effectPlays;
        float peak;
    } cases[] = {
        {"music alone at 80 %", 0, 0, true, false, 0.4f},  {"music alone at 30 %", -5, 0, true, false, 0.15f},
        {"sound alone at 100 %", 0, 0, false, true, 0.5f}, {"sound alone at 20 %", 0, -8, false, true, 0.1f},
        {"sound at 0", 0, -10, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Steps are relative, so without a reset each case would start from the volumes of the one
        // before.
        o.ResetToDefaults(t.world);
        o.Step(t.world, "musicVolume", c.musicSteps);
        o.Step(t.world, "soundVolume", c.soundSteps);
        // Both sources are stopped first; a tone still playing from the previous case would add to
        // the measured peak.
        music.Stop(), effect.Stop();
        if (c.musicPlays) music.Play();
        if (c.effectPlays) effect.Play();
        t.Step(0.1);
        EXPECT_NEAR(t.world.GetService<AudioService>()->lastPeak(), c.peak, 1e-3f);
    }
}

}  // namespace
