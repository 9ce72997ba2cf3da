/*
 * Checks playback by stepping a test world a fixed number of seconds at a time and then reading
 * the source's position and the peak of the last mix. A source hands its voices to an audio
 * service held by the world, which mixes a frame's worth of sound and passes it to a backend. The
 * first source brings in a service with a silent backend, so the tests that need their own backend
 * add the service before creating a source. Step lengths are quarters and halves, which doubles
 * hold exactly, so positions can be compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// A constant-level clip: its mix peak is `level` times the source's volume.
std::shared_ptr<const AudioClip> Tone(double seconds, float level = 0.5f, int rate = 8000) {
    // Keep `level` below 1: 0.5 gives 16384, which is half of full scale, but 1 would give 32768,
    // one more than an int16_t holds.
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate), static_cast<int16_t>(level * 32768));
    return AudioClip::FromSamples("tone", rate, 1, std::move(s));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // `entity` is made from `t` and `src` from `entity`, so the three members must stay declared
    // in that order.
    AudioSourceTest() : entity(t.Create("Speaker")), src(entity.AddComponent<AudioSource>()) {
        src.SetClip(Tone(1.0));
    }
    // The pause flag is static and outlives the world, so a test that fails while paused would
    // otherwise silence the tests after it.
    ~AudioSourceTest() override { AudioListener::SetPaused(false); }
    float Peak() const { return t.world.GetService<AudioService>()->lastPeak(); }

    test::TestWorld t;
    Entity& entity;
    AudioSource& src;
};

TEST_F(AudioSourceTest, TheFirstSourceAddsTheServiceWithTheNullBackend) {
    AudioService* service = t.world.GetService<AudioService>();
    ASSERT_NE(service, nullptr);
    EXPECT_STREQ(service->backend().name(), "null");
    EXPECT_EQ(service->sourceCount(), 1u);
    t.Step(0.25);
    // Frames go out even with nothing playing: a quarter second is 12000 of them, or 48000 a
    // second.
    EXPECT_EQ(static_cast<NullAudioBackend&>(service->backend()).framesSubmitted(), 12000u);
}

TEST_F(AudioSourceTest, NonLoopingStopsAtItsEndAndLoopingWraps) {
    src.Play();
    t.Step(0.25, 3);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_DOUBLE_EQ(src.time(), 0.75);
    EXPECT_NEAR(Peak(), 0.5f, 1e-4f);
    // The fourth quarter brings the position to 1.0, the clip's length: the source stops and its
    // position returns to 0.
    t.Step(0.25);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_DOUBLE_EQ(src.time(), 0);
    // The frame in which the clip ended still mixed its last quarter, so silence shows one frame
    // later.
    t.Step(0.25);
    EXPECT_EQ(Peak(), 0.f);

    src.loop = true;
    src.Play();
    t.Step(0.25, 5);
    EXPECT_TRUE(src.isPlaying());
    // Five quarters make 1.25 s, which wraps round the 1 s clip to 0.25.
    EXPECT_DOUBLE_EQ(src.time(), 0.25);
}

TEST_F(AudioSourceTest, AdvancesInRealTimeAtTheSourcesPitch) {
    t.world.SetTimeScale(0);  // a pause menu that only freezes the game keeps its music going
    src.Play();
    t.Step(0.25);
    EXPECT_DOUBLE_EQ(src.time(), 0.25);
    src.pitch = 2;
    t.Step(0.25);
    // The second step counts double at pitch 2: 0.25 + 2 * 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(src.time(), 0.75);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
    src.Play();
    t.Step(0.5);
    src.Play();
    EXPECT_DOUBLE_EQ(src.time(), 0);
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverPlayWithoutInterruptingIt) {
    src.Play();
    t.Step(0.25);
    src.PlayOneShot(Tone(0.25, 0.25f));
    src.PlayOneShot(Tone(0.25, 0.125f));
    t.Step(0.25);
    // The three levels differ, so a lost voice shows in the sum: 0.5 + 0.25 + 0.125 = 0.875.
    EXPECT_NEAR(Peak(), 0.875f, 1e-4f) << "main and both shots in one mix";
    EXPECT_DOUBLE_EQ(src.time(), 0.5) << "the main sound went on";
    t.Step(0.25);
    EXPECT_NEAR(Peak(), 0.5f, 1e-4f) << "the shots ended, the main sound did not";
    EXPECT_TRUE(src.isPlaying());

    src.Stop();
    src.PlayOneShot(Tone(0.5));
    EXPECT_TRUE(src.isPlaying()) << "a one-shot alone counts as playing";
    EXPECT_DOUBLE_EQ(src.time(), 0) << "but has no main position";
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceInSilence) {
    src.Play();
    t.Step(0.25);
    AudioListener::SetPaused(true);
    EXPECT_TRUE(AudioListener::paused());
    // Two seconds is twice the clip's length, so a position that crept on during the pause would
    // have ended the sound.
    t.Step(0.25, 8);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_DOUBLE_EQ(src.time(), 0.25);
    EXPECT_EQ(Peak(), 0.f);
    AudioListener::SetPaused(false);
    t.Step(0.25);
    EXPECT_DOUBLE_EQ(src.time(), 0.5);
    EXPECT_NEAR(Peak(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingSilencesAndPlayOnEnableRestarts) {
    // The parent is there for the third case, which switches the source off through its ancestor
    // alone.
    Entity& root = t.Create("Root");
    entity.SetParent(&root);
    struct Case {
        const char* name;
        void (*off)(AudioSource&, Entity& root);
        void (*on)(AudioSource&, Entity& root);
    };
    const Case cases[] = {
        {"component", [](AudioSource& s, Entity&) { s.SetEnabled(false); },
         [](AudioSource& s, Entity&) { s.SetEnabled(true); }},
        {"entity", [](AudioSource& s, Entity&) { s.entity().SetActive(false); },
         [](AudioSource& s, Entity&) { s.entity().SetActive(true); }},
        {"parent", [](AudioSource&, Entity& r) { r.SetActive(false); },
         [](AudioSource&, Entity& r) { r.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left this on, so it is cleared before the next one starts.
        src.playOnEnable = false;
        src.Play();
        src.PlayOneShot(Tone(1.0));
        t.Step(0.25);
        c.off(src, root);
        EXPECT_FALSE(src.isPlaying());
        // Requests made while the source is off are dropped, not kept for later: the restart below
        // comes from `playOnEnable`.
        src.Play();
        src.PlayOneShot(Tone(1.0));
        EXPECT_FALSE(src.isPlaying()) << "an inactive source stays silent";
        t.Step(0.25);
        EXPECT_EQ(Peak(), 0.f);
        src.playOnEnable = true;
        c.on(src, root);
        EXPECT_TRUE(src.isPlaying());
        EXPECT_DOUBLE_EQ(src.time(), 0);
        src.Stop();
    }
}

TEST_F(AudioSourceTest, AMissingClipLogsOnceAndStaysSilent) {
    src.SetClip(nullptr);
    src.clip = "no_such_sound.wav";
    src.Play();
    src.Play();
    src.PlayOneShot("no_such_sound");
    EXPECT_FALSE(src.isPlaying());
    // Three attempts, one of them naming the sound without its extension, add up to a single
    // logged error.
    EXPECT_EQ(t.Errors(), 1u);
    EXPECT_TRUE(t.log.Contains("no_such_sound.wav"));
}

}  // namespace

namespace {

// An output that never opens: a machine without a sound device.
class NoDevice : public AudioBackend {
public:
    int submits = 0;
    bool Open(int, int) override { return false; }
    void Submit(const float*, size_t) override { ++submits; }
    const char* name() const override { return "none"; }
};

TEST(AudioWithoutDevice, SourcesMoveOnButNothingIsMixed) {
    test::TestWorld t;
    auto backend = std::make_unique<NoDevice>();
    // The reference is taken before the move below, since the service then owns the backend.
    NoDevice& out = *backend;
    AudioService& service = t.world.AddService(std::make_unique<AudioService>(std::move(backend)));
    auto& src = t.Create("Speaker").AddComponent<AudioSource>();
    src.SetClip(Tone(1.0));
    src.Play();
    t.Step(0.25, 2);
    EXPECT_FALSE(service.open());
    EXPECT_DOUBLE_EQ(src.time(), 0.5);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(service.lastPeak(), 0.f) << "no mix was made";
    EXPECT_EQ(out.submits, 0);
}

}  // namespace

namespace {

// An output that hears every sample it gets, or one that throws them away unheard, as headless runs do.
class Recorder : public AudioBackend {
public:
    explicit Recorder(bool discards) : discards_(discards) {}
    size_t frames = 0;
    float loudest = 0;
    bool Open(int, int) override { return true; }
    void Submit(const float* samples, size_t n) override {
        frames += n;
        // A frame is two samples, one per channel, so `n` frames hold n * 2 values.
        for (size_t i = 0; i < n * 2; ++i) loudest = std::max(loudest, std::fabs(samples[i]));
    }
    const char* name() const override { return "recorder"; }
    bool discardsSamples() const override { return discards_; }

private:
    bool discards_;
};

TEST(AudioNobodyHears, GetsOnlyTheFrameCountsYetItsPeakReadsAsMixed) {
    for (bool discards : {false, true}) {
        SCOPED_TRACE(discards ? "a backend that discards the sound" : "a backend that plays it");
        test::TestWorld t;
        auto backend = std::make_unique<Recorder>(discards);
        Recorder& out = *backend;
        AudioService& service = t.world.AddService(std::make_unique<AudioService>(std::move(backend)));
        auto& src = t.Create("Speaker").AddComponent<AudioSource>();
        src.SetClip(Tone(1.0, 0.5f));
        src.Play();
        t.Step(0.25);
        EXPECT_EQ(out.frames, 12000u);
        // The discarding backend still gets its 12000 frames, but no sound in them, while the
        // service reports the same peak for both.
        EXPECT_NEAR(out.loudest, discards ? 0.f : 0.5f, 1e-4f) << "what the backend was handed";
        EXPECT_NEAR(service.lastPeak(), 0.5f, 1e-4f);
        t.Step(0.25);
        src.Stop();  // after the frame: its mix still holds the sound
        EXPECT_NEAR(service.lastPeak(), 0.5f, 1e-4f);
    }
}

TEST_F(AudioSourceTest, AFrameMixesAndMovesOnOnlyTheSourcesThatSound) {
    // A crowd of quiet sources: the frame looks at none of them.
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < 200; ++i) {
        auto& s = t.Create("Soldier").AddComponent<AudioSource>();
        s.SetClip(Tone(0.5, 0.25f));
        crowd.push_back(&s);
    }
    AudioService& service = *t.world.GetService<AudioService>();
    t.Step(0.25);
    EXPECT_EQ(service.sourceCount(), 201u);
    EXPECT_EQ(service.soundingCount(), 0u);

    src.Play();
    crowd[7]->PlayOneShot(Tone(0.5, 0.25f));
    crowd[7]->PlayOneShot(Tone(0.75, 0.25f));  // a second voice on a sounding source
    crowd[9]->Play();
    t.Step(0.25);
    // Three sources sound but four voices do: the count is of sources, and the peak of 1.25 shows
    // that the mix is not clipped at 1.
    EXPECT_EQ(service.soundingCount(), 3u);
    EXPECT_NEAR(Peak(), 0.5f + 3 * 0.25f, 1e-3f) << "every voice is in the mix";
    crowd[9]->entity().SetActive(false);  // a disabled source leaves at once
    EXPECT_EQ(service.soundingCount(), 2u);
    t.Step(0.25);
    EXPECT_NEAR(Peak(), 0.5f + 2 * 0.25f, 1e-3f);
    EXPECT_TRUE(crowd[7]->isPlaying()) << "its longer shot is still on";
    // After these two steps the main clip has played its full second, and the 0.75 s shot ended
    // one step earlier.
    t.Step(0.25, 2);
    EXPECT_FALSE(crowd[7]->isPlaying());
    EXPECT_FALSE(src.isPlaying());
    t.Step(0.25);
    EXPECT_EQ(service.soundingCount(), 0u) << "sources leave the list once their voices end";
    EXPECT_EQ(Peak(), 0.f);

    // A source destroyed while sounding leaves the list without being looked at again.
    crowd[3]->Play();
    // Half of the 0.5 s clip is still to come when its entity is destroyed.
    t.Step(0.25);
    t.world.Destroy(crowd[3]->entity());
    t.Step(0.25, 2);
    EXPECT_EQ(service.soundingCount(), 0u);
    EXPECT_EQ(service.sourceCount(), 199u) << "the one destroyed and the one disabled are gone";
    EXPECT_EQ(t.Errors(), 0u);
}

}  // namespace
