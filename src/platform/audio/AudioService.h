#pragma once
// Mixes the playing sources into one float buffer each frame and hands it to the backend; it also
// keeps each source's position, advanced by the frame's real (unscaled) seconds. The first
// AudioSource or AudioListener that is enabled adds it to the world when it is missing, with the
// backend the factory makes (the null backend unless the app chose a device).

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace ib {

class AudioSource;

class AudioService : public Service {
public:
    static constexpr int kSampleRate = 48000;  // [Hz]
    static constexpr int kChannels = 2;
    /// Longest stretch of sound mixed per frame [seconds]; a longer frame still advances positions
    /// fully but mixes only its last part, so one huge step cannot stall the frame.
    static constexpr double kMaxMixSeconds = 0.25;

    /// Uses `backend` (null: the factory's) and opens it; a failed open leaves it silent.
    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioService() override;

    /// What backend services created from now on use [default: NullAudioBackend]. Set by the app
    /// before the first scene loads (a device backend in a window, the null one headless).
    static void SetBackendFactory(std::function<std::unique_ptr<AudioBackend>()> factory);
    /// The world's audio service, added when missing.
    static AudioService& Of(World& world);

    /// Mixes this frame's stretch of sound, hands it to the backend and moves the sources on; with
    /// no device open it only moves the sources on.
    void EndFrame(World& world) override;
    /// Forgets every source (the scene is going away).
    void BeforeClear(World& world) override;

    AudioBackend& backend() const { return *backend_; }
    /// Whether the backend opened.
    bool open() const { return open_; }
    /// Enabled sources it mixes.
    size_t sourceCount() const { return sources_.size(); }
    /// The largest absolute sample value mixed in the last frame (0: silence), before clipping.
    float lastPeak() const { return peak_; }

    /// Called by AudioSource on enable and disable.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    void MixVoice(const AudioSource& source, size_t voice, double startSeconds, size_t frames, float gain);

    std::unique_ptr<AudioBackend> backend_;
    bool open_ = false;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<float> buffer_;  // one chunk of interleaved frames, allocated once
    double pendingFrames_ = 0;   // fraction of a frame carried to the next mix
    float peak_ = 0;
};

}  // namespace ib
