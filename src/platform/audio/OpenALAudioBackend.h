#pragma once
// Streams the mix to the default sound device through OpenAL Soft. Without a device (or with
// ALSOFT_DRIVERS pointing nowhere, as headless runs do) it logs one warning and stays silent; it
// never fails the game.

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace ib {

class OpenALAudioBackend : public AudioBackend {
public:
    OpenALAudioBackend();
    ~OpenALAudioBackend() override;

    /// Opens the default device; false (after one warning) when there is none.
    bool Open(int sampleRate, int channels) override;
    /// Queues the frames on the device; drops them when the device is behind by more than its queue
    /// (about 170 ms), so a stalled device never grows memory.
    void Submit(const float* samples, size_t frames) override;
    const char* name() const override { return "openal"; }

private:
    struct Impl;  // the device, context, source and buffers
    std::unique_ptr<Impl> impl_;
};

}  // namespace ib
