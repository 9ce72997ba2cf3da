#pragma once
// A sound: 16-bit PCM samples, mono or stereo, read from a WAV file in assets/sounds/. Immutable once
// loaded and shared by every source that plays it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ib {

/// A missing, unreadable or unsupported sound file; the message names the file and what was expected.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    /// Parses the bytes of a WAV file named `name` (for messages): PCM, 16 bits, 1 or 2 channels,
    /// 8000..192000 Hz. Throws AudioClipError.
    static std::shared_ptr<const AudioClip> Parse(const std::string& name, const uint8_t* bytes, size_t size);
    /// Reads and parses a WAV file from disk; throws AudioClipError.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    /// The asset assets/sounds/<name> (".wav" added when `name` has no extension), read once and then
    /// shared; throws AudioClipError (failures are not cached).
    static std::shared_ptr<const AudioClip> Find(const std::string& assetName);
    /// A clip made in code from interleaved samples (`samples.size()` a multiple of `channels`).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<int16_t> samples);
    /// Forgets every cached asset.
    static void ClearCache();

    const std::string& name() const { return name_; }
    /// Frames per second [Hz].
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo, left first).
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    /// Duration [seconds].
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    /// Interleaved samples.
    const std::vector<int16_t>& samples() const { return samples_; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    std::vector<int16_t> samples_;
};

}  // namespace ib
