// The mix reaches the sound device: the game runs in an offscreen window with OpenAL Soft's
// wave-writer device, and the written file is silent while the instruction panel pauses the audio,
// then carries the level's music and result sound; and the robot's shots are heard where they are fired.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
const ib::test::GameProcess kGame(IB_GAME_EXE);

// Peak level of each tenth of a second of a PCM or float WAV file; empty when it cannot be read.
std::vector<float> PeaksPerTenth(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](size_t at) {
        uint16_t v = 0;
        if (at + 2 <= d.size()) std::memcpy(&v, &d[at], 2);
        return v;
    };
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        if (at + 4 <= d.size()) std::memcpy(&v, &d[at], 4);
        return v;
    };
    if (d.size() < 12 || std::string(d.data(), 4) != "RIFF") return {};
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    for (size_t i = 12; i + 8 <= d.size();) {
        std::string id(&d[i], 4);
        uint32_t size = u32(i + 4);
        if (id == "fmt ") {
            channels = u16(i + 10);
            rate = u32(i + 12);
            bits = u16(i + 22);
        } else if (id == "data" && channels && rate && (bits == 16 || bits == 32)) {
            size_t count = std::min<size_t>(size, d.size() - i - 8) / (bits / 8);
            size_t step = rate * channels / 10;
            std::vector<float> peaks;
            for (size_t s = 0; s < count; ++s) {
                if (s % step == 0) peaks.push_back(0);
                float v;
                if (bits == 16) {
                    int16_t x;
                    std::memcpy(&x, &d[i + 8 + s * 2], 2);
                    v = static_cast<float>(x) / 32768.0f;
                } else {
                    std::memcpy(&v, &d[i + 8 + s * 4], 4);
                }
                peaks.back() = std::max(peaks.back(), std::abs(v));
            }
            return peaks;
        }
        i += 8 + size + (size & 1);
    }
    return {};
}

// Runs the level scene in an offscreen window with `script`, the sound going to a wave file; the
// file's peaks per tenth of a second. A run that fails fails the test.
std::vector<float> PlayToWave(const std::string& scriptName) {
    fs::path dir = fs::temp_directory_path() / ("ib-sound-" + std::to_string(::getpid()) + "-" + scriptName);
    fs::create_directories(dir);
    fs::path wav = dir / "out.wav", conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
    std::string script = std::string(IB_E2E_SCRIPTS) + "/" + scriptName, data = (dir / "data").string();
    ib::test::GameExit run = kGame.RunInWindow(
        {"--scene", "GamePlay", "--log-level", "error", "--input-script", script, "--data-dir", data},
        {{"ALSOFT_CONF", conf.string()}});
    std::vector<float> peaks = PeaksPerTenth(wav);
    fs::remove_all(dir);
    EXPECT_EQ(run.code, ib::kExitOk) << run.errors;
    return peaks;
}

TEST(SoundOutput, TheMixReachesTheDevice) {
    if (!kGame.WindowOpens()) GTEST_SKIP() << "no display or OpenGL for an offscreen window on this machine";
    std::vector<float> peaks = PlayToWave("win-in-window.jsonl");
    ASSERT_GE(peaks.size(), 10u);
    EXPECT_LT(peaks[0], 1e-4f);  // paused behind the instruction panel
    float loudest = 0;
    for (float p : peaks) loudest = std::max(loudest, p);
    EXPECT_GT(loudest, 0.1f) << ::testing::PrintToString(peaks);
}

TEST(SoundOutput, ShotsAreHeardAfterASilence) {
    // Music and the lock-on cue are switched off: the change of form sounds, then a silence of two
    // seconds, then the robot fires for a second and a half, and the silence comes back.
    if (!kGame.WindowOpens()) GTEST_SKIP() << "no display or OpenGL for an offscreen window on this machine";
    std::vector<float> peaks = PlayToWave("shot-in-window.jsonl");
    std::string all = "\npeaks per tenth:";
    for (float p : peaks) all += " " + std::to_string(p).substr(0, 4);
    auto loud = [&](size_t i) { return peaks[i] > 0.1f; };
    auto quiet = [&](size_t i) { return peaks[i] < 1e-3f; };
    size_t i = 0;
    while (i < peaks.size() && !loud(i)) ++i;  // the change of form
    while (i < peaks.size() && !quiet(i)) ++i;
    size_t silence = 0;
    while (i < peaks.size() && quiet(i)) ++i, ++silence;
    EXPECT_GE(silence, 12u) << all;
    size_t shots = 0;
    while (i < peaks.size() && !quiet(i)) shots += loud(i++) ? 1 : 0;
    EXPECT_GE(shots, 2u) << "a second and a half of fire, heard" << all;
    EXPECT_LT(i, peaks.size()) << "quiet again once the fire stops" << all;
}

TEST(SoundOutput, AMissingSoundDeviceGivesOneWarning) {
    // ALSA asked for a device that does not exist, as on a machine without a sound card: its probing
    // and OpenAL Soft's log stay quiet, and the game says it once.
    if (!kGame.WindowOpens()) GTEST_SKIP() << "no display or OpenGL for an offscreen window on this machine";
    fs::path dir = fs::temp_directory_path() / ("ib-sound-" + std::to_string(::getpid()) + "-nodevice");
    fs::create_directories(dir);
    fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = alsa\n[alsa]\ndevice = ib-no-such-device\n";
    ib::test::GameExit run =
        kGame.RunInWindow({"--frames", "3", "--log-level", "warn", "--data-dir", (dir / "data").string()},
                          {{"ALSOFT_CONF", conf.string()}});
    fs::remove_all(dir);
    EXPECT_EQ(run.code, ib::kExitOk) << run.errors;
    EXPECT_EQ(run.errors.find("ALSA lib"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("AL lib"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("audio: no sound device could be opened; playing silence"), std::string::npos)
        << run.errors;
}

}  // namespace
