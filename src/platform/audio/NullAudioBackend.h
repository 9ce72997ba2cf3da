#pragma once
// The backend of headless runs and tests: takes the mix and drops it, counting what it got.

#include <cstddef>

#include "platform/audio/AudioBackend.h"

namespace ib {

class NullAudioBackend : public AudioBackend {
public:
    /// Always succeeds.
    bool Open(int sampleRate, int channels) override;
    void Submit(const float* samples, size_t frames) override;
    const char* name() const override { return "null"; }
    bool discardsSamples() const override { return true; }

    /// Frames received since opening.
    size_t framesSubmitted() const { return frames_; }

private:
    size_t frames_ = 0;
};

}  // namespace ib
