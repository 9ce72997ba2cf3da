// The sound tool's output is what AudioSource plays, so it is checked with the engine's own reader.
#ifdef IB_HAVE_SFX
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "SfxRecipes.h"
#include "platform/audio/AudioClip.h"

using namespace ib;

namespace {

// Opened in binary mode so that no byte is translated before the comparison. A file that cannot be
// opened gives an empty string.
std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundTool, WritesEveryGameSoundAsAPlayableWavTheSameEveryTime) {
    // The process id keeps test runs that overlap on one machine out of each other's files; the
    // removal clears what an earlier run with the same id left.
    auto dir = std::filesystem::temp_directory_path() / ("ib_sfx_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto first = sfx::WriteGameSounds(dir / "a");
    auto second = sfx::WriteGameSounds(dir / "b");
    std::set<std::string> names;
    for (const auto& f : first) names.insert(f.filename().string());
    for (const char* needed :
         {"shot.wav", "laser.wav", "punch.wav", "blast.wav", "lock_on.wav", "transform.wav", "success.wav",
          "fail.wav", "tick.wav", "engine.wav", "music.wav"})
        EXPECT_TRUE(names.count(needed)) << needed;
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].string());
        auto clip = AudioClip::Load(first[i].string());
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), sfx::kSampleRate);
        EXPECT_GT(clip->length(), 0.04);
        int peak = 0;
        // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_EQ(Bytes(first[i]), Bytes(second[i])) << "deterministic";
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundTool, LoopsRunFromTheirEndIntoTheirStartWithoutAClick) {
    // Only these two are checked, as the sounds meant to repeat.
    for (const auto& r : sfx::GameSounds()) {
        if (r.name != "engine" && r.name != "music") continue;
        SCOPED_TRACE(r.name);
        auto s = sfx::Render(r, sfx::kSampleRate);
        ASSERT_GT(s.size(), 2u);
        // Extends the last two samples in a straight line: 80 then 100 predicts 120. The first
        // sample has to land within 1500 of that prediction.
        int next = 2 * s[s.size() - 1] - s[s.size() - 2];  // where the wave heads after its last sample
        EXPECT_LT(std::abs(next - s.front()), 1500);
    }
}

}  // namespace
#endif
