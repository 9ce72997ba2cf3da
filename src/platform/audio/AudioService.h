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

class AudioClip;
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
    size_t sourceCount() const;
    /// The largest absolute sample value mixed in the last frame (0: silence), before clipping.
    /// With a backend that discards the sound, the frame is mixed here, on the first call.
    float lastPeak() const;

    /// Called by AudioSource on enable and disable.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    /// Called by AudioSource when a voice starts: it is mixed and moved on until all its voices end.
    void Sounding(AudioSource& source);
    /// Sources with a voice playing (or that had one at the start of the last frame).
    size_t soundingCount() const { return sounding_.size(); }

private:
    // One playing voice as the frame found it, before the sources moved on.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // [seconds]
        float gain = 0;       // voice × source volume × master volume
        float pitch = 1;
        bool looping = false;
    };
    void MixVoice(const Voice& v, double startSeconds, size_t frames) const;
    /// Mixes the frame's voices chunk by chunk, handing each chunk to `submit` (null: to nothing).
    void Mix(bool submit) const;

    std::unique_ptr<AudioBackend> backend_;
    bool open_ = false;
    std::vector<Ref<AudioSource>> sources_;
    // The enabled sources with a voice playing: a frame mixes and moves on only these, so a level
    // of a thousand quiet sources costs nothing per frame.
    std::vector<Ref<AudioSource>> sounding_;
    // The last frame's mix: its voices, the frames it spans and the share of the frame it skipped.
    std::vector<Voice> voices_;  // capacity kept from frame to frame
    size_t mixFrames_ = 0;
    double mixSkipped_ = 0;
    mutable bool mixOwed_ = false;       // not mixed yet (the backend discards the sound)
    mutable std::vector<float> buffer_;  // one chunk of interleaved frames, allocated once
    double pendingFrames_ = 0;           // fraction of a frame carried to the next mix
    mutable float peak_ = 0;
};

}  // namespace ib
