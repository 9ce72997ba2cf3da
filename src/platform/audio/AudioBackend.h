#pragma once
// Where the mixed sound goes: a device (OpenAL) or nowhere (headless, tests). The AudioService owns
// its backend and feeds it once per frame on the main thread.

#include <cstddef>

namespace ib {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Opens the output for `sampleRate` [Hz] and `channels` (2: interleaved left, right). False when
    /// there is no output; the backend then stays silent and says so once in the log.
    virtual bool Open(int sampleRate, int channels) = 0;
    /// Takes `frames` interleaved frames of floats in [-1, 1] (louder values are clipped). The data is
    /// copied before returning; it must never block for long.
    virtual void Submit(const float* samples, size_t frames) = 0;
    /// A short name for the log ("null", "openal").
    virtual const char* name() const = 0;
    /// Whether Submit throws the samples away unheard (headless): the service then mixes a frame
    /// only when its peak is asked for, and hands over the frame counts alone.
    virtual bool discardsSamples() const { return false; }
};

}  // namespace ib
