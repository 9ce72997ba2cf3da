/*
 * Decodes 16-bit PCM WAV data into shared, read-only clips and keeps the loaded ones for reuse.
 * Find tries two maps: ByName, keyed by the name as given and valid for one assets root, then
 * Cache, keyed by full path. Only when both miss does Load read the file and Parse walk its
 * chunks. Failures throw AudioClipError before anything is stored. The maps have no lock, so Find
 * and ClearCache must not overlap between threads.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Assets.h"

namespace ib {
namespace {

uint32_t U32(const uint8_t* p) {
    // The top byte is widened first because a uint8_t promotes to int, where 0x80 << 24 does not
    // fit. Bytes 44 AC 00 00 (hex) give 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

// The same clips by the name a scene gives them and the assets folder they came from, so that a
// source's first shot finds its clip without building a path (no allocation during play).
struct Named {
    std::string root;
    std::shared_ptr<const AudioClip> clip;
};
std::map<std::string, Named, std::less<>>& ByName() {
    static std::map<std::string, Named, std::less<>> byName;
    return byName;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Parse(const std::string& name, const uint8_t* bytes,
                                                  size_t size) {
    auto fail = [&](const std::string& expected) -> void {
        throw AudioClipError(name + ": expected " + expected);
    };
    // The size test comes first, as it keeps both comparisons inside the buffer.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        fail("a RIFF/WAVE file");
    int channels = 0, rate = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = bytes + pos;
        size_t length = U32(chunk + 4);
        // The loop condition guarantees pos + 8 <= size, so this subtraction cannot wrap; adding
        // length to pos instead could overflow where size_t has 32 bits.
        if (length > size - pos - 8) fail("chunks inside the file (one runs past its end)");
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) fail("a format chunk of at least 16 bytes");
            uint16_t format = U16(body);
            // The sub-format lies at bytes 24 and 25 of the body, hence the minimum of 26.
            if (format == 0xFFFE && length >= 26) format = U16(body + 24);  // extensible: the sub-format
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            uint16_t blockAlign = U16(body + 12), bits = U16(body + 14);
            if (format != 1) fail("PCM samples (format 1, found " + std::to_string(format) + ")");
            if (bits != 16) fail("16-bit samples (found " + std::to_string(bits) + ")");
            if (channels != 1 && channels != 2)
                fail("1 or 2 channels (found " + std::to_string(channels) + ")");
            if (rate < 8000 || rate > 192000)
                fail("a sample rate of 8000..192000 Hz (found " + std::to_string(rate) + ")");
            if (blockAlign != channels * 2) fail("a block size of 2 bytes per channel");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Until a format chunk is read channels is 0, and the remainder below would divide by
            // zero.
            if (!haveFormat) fail("the format chunk before the data chunk");
            size_t frameBytes = static_cast<size_t>(channels) * 2;
            // Six bytes of stereo leave 6 % 4 = 2, half a frame, and are refused.
            if (length % frameBytes != 0) fail("whole sample frames in the data chunk");
            std::vector<int16_t> samples(length / 2);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(body + 2 * i));
            return std::shared_ptr<const AudioClip>(new AudioClip(name, rate, channels, std::move(samples)));
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14. If the last chunk lacks its padding byte, pos
        // passes size by one and the loop ends.
        pos += 8 + length + (length & 1);  // chunks are padded to even sizes
    }
    fail(haveFormat ? "a data chunk" : "a format chunk");
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioClipError(path + ": expected a readable sound file (cannot open it)");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(path, bytes.data(), bytes.size());
}

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& assetName) {
    if (auto it = ByName().find(assetName);
        it != ByName().end() && it->second.root == Assets::Root().native())
        return it->second.clip;
    std::string name = assetName;
    if (std::filesystem::path(name).extension().empty()) name += ".wav";
    if (!Assets::IsSafeName(name)) throw AudioClipError(name + ": expected a file name inside assets/sounds");
    std::string path = Assets::PathOf("sounds", name).string();
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, Load(path)).first;
    // Overwrites an entry left from another root, which a plain insert would keep.
    ByName().insert_or_assign(assetName, Named{Assets::Root().native(), it->second});
    return it->second;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples) {
    if (channels != 1 && channels != 2) throw AudioClipError(name + ": expected 1 or 2 channels");
    if (sampleRate <= 0) throw AudioClipError(name + ": expected a sample rate > 0");
    // Drops a trailing part of a frame: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

void AudioClip::ClearCache() {
    // Both maps hold references to the clips, so clearing one alone would let Find go on returning
    // old clips.
    Cache().clear();
    ByName().clear();
}

}  // namespace ib
