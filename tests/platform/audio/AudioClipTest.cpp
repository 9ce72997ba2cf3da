/*
 * Builds WAV files in memory, byte by byte, and feeds them to the clip parser to check what it
 * reads and what it refuses. A Wav describes the file, Build turns it into bytes, and a test
 * changes only the fields it cares about. The last test opens the OpenAL backend with no usable
 * driver and expects it to go quiet after one warning.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/core/Log.h"

using namespace ib;

namespace {

// Appends the lowest byte first, as WAV requires: 22050 (0x5622) becomes 22 56 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The defaults describe a file the parser accepts, so a single altered field is the only reason
// for a refusal.
struct Wav {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    std::vector<int16_t> samples = {0, 1000, -1000, 32767};
    bool extraChunk = true;  // an odd-sized chunk before the data, which must be skipped with its pad byte
    bool dataFirst = false;
    uint32_t dataSizeFix = 0;  // added to the declared data size
};

std::vector<uint8_t> Build(const Wav& w) {
    std::vector<uint8_t> fmt, data, b;
    Put16(fmt, w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    // Bytes per second, then bytes per frame: 44100 and 2 for the defaults, 88200 and 4 in stereo.
    Put32(fmt, w.rate * w.channels * w.bits / 8);
    Put16(fmt, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(fmt, w.bits);
    for (int16_t s : w.samples) Put16(data, static_cast<uint16_t>(s));
    // The declared size leaves out the pad byte that keeps chunks on even offsets. The three-byte
    // LIST chunk declares 3 but takes up 4.
    auto chunk = [&](const char* id, const std::vector<uint8_t>& body, uint32_t fix = 0) {
        b.insert(b.end(), id, id + 4);
        Put32(b, static_cast<uint32_t>(body.size()) + fix);
        b.insert(b.end(), body.begin(), body.end());
        if (body.size() & 1) b.push_back(0);
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    if (w.dataFirst) chunk("data", data);
    chunk("fmt ", fmt);
    if (w.extraChunk) chunk("LIST", {1, 2, 3});
    if (!w.dataFirst) chunk("data", data, w.dataSizeFix);
    // The RIFF size does not count its own tag and size field: the default file has 64 bytes and
    // declares 56.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

TEST(AudioClip, ReadsMonoAndStereoPcm) {
    Wav mono;
    // Two builds of the same Wav are identical, so the size of one fits the data of the other.
    // Both temporaries live until Parse has returned.
    auto clip = AudioClip::Parse("mono.wav", Build(mono).data(), Build(mono).size());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 4u);
    EXPECT_EQ(clip->samples(), mono.samples);

    // The same four samples now make two frames of two channels, which halves the length.
    Wav stereo;
    stereo.channels = 2;
    auto bytes = Build(stereo);
    clip = AudioClip::Parse("stereo.wav", bytes.data(), bytes.size());
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0 / 22050);
}

TEST(AudioClip, RejectsWhatItCannotPlayNamingTheFile) {
    struct Case {
        Wav wav;
        const char* fragment;
    };
    std::vector<Case> cases(6);
    cases[0].wav.bits = 8, cases[0].fragment = "16-bit";
    // Three samples fill one whole three-channel frame, so only the channel count is wrong. The
    // last case uses three samples with two channels to get half a frame left over.
    cases[1].wav.channels = 3, cases[1].wav.samples = {1, 2, 3}, cases[1].fragment = "1 or 2 channels";
    cases[2].wav.format = 3, cases[2].fragment = "PCM";
    cases[3].wav.dataFirst = true, cases[3].fragment = "format chunk before the data";
    // Declares 108 bytes where 8 follow; the data chunk comes last, so nothing can make up the
    // difference.
    cases[4].wav.dataSizeFix = 100, cases[4].fragment = "runs past its end";
    cases[5].wav.channels = 2, cases[5].wav.samples = {1, 2, 3}, cases[5].fragment = "whole sample frames";
    for (const Case& c : cases) {
        auto bytes = Build(c.wav);
        try {
            AudioClip::Parse("bad.wav", bytes.data(), bytes.size());
            ADD_FAILURE() << "accepted: " << c.fragment;
        } catch (const AudioClipError& e) {
            std::string what = e.what();
            // A find position of 0 means the message starts with the file name.
            EXPECT_EQ(what.rfind("bad.wav: expected", 0), 0u) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
    const uint8_t junk[] = {'R', 'I', 'F', 'X'};
    EXPECT_THROW(AudioClip::Parse("junk.wav", junk, sizeof junk), AudioClipError);
    EXPECT_THROW(AudioClip::Load("/nonexistent/x.wav"), AudioClipError);
}

TEST(OpenALAudioBackend, NoDeviceMeansOneWarningAndSilence) {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // Must exist before the backend opens, or the warning would go uncounted.
    LogCapture log;
    OpenALAudioBackend backend;
    EXPECT_FALSE(backend.Open(48000, 2));
    std::vector<float> mix(1024, 0.5f);
    // 1024 floats are 512 stereo frames. Submitting after a failed Open is allowed and adds no
    // second warning.
    backend.Submit(mix.data(), 512);
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
    ::unsetenv("ALSOFT_DRIVERS");
}

}  // namespace
