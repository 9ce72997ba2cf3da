#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace ib {
namespace {
constexpr int kBuffers = 16;

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, opening the device prints nine lines from the backend's probing: ALSA's own
// (straight to stderr through its error handler) and OpenAL Soft's log. Our one warning says the
// same, so both are quietened; an ALSOFT_LOGLEVEL the user sets still wins. ALSA is reached through
// the loader, so no ALSA headers or link are needed, and without ALSA there is nothing to quieten.
void QuietenBackendProbing() {
    static bool done = false;
    if (done) return;
    done = true;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept open: the hook must outlive us
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}
}  // namespace

struct OpenALAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    ALuint buffers[kBuffers] = {};
    std::vector<ALuint> free;
    std::vector<int16_t> pcm;
    int sampleRate = 0;
    int channels = 2;

    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            if (source) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
            alDeleteBuffers(kBuffers, buffers);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

OpenALAudioBackend::OpenALAudioBackend() = default;
OpenALAudioBackend::~OpenALAudioBackend() = default;

bool OpenALAudioBackend::Open(int sampleRate, int channels) {
    impl_.reset();
    auto impl = std::make_unique<Impl>();
    QuietenBackendProbing();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        Log::Warn("audio: no sound device could be opened; playing silence");
        return false;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        Log::Warn("audio: the sound device refused a context; playing silence");
        return false;
    }
    alGetError();
    alGenSources(1, &impl->source);
    alGenBuffers(kBuffers, impl->buffers);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warn("audio: the sound device has no room for a stream; playing silence");
        return false;
    }
    alSourcei(impl->source, AL_SOURCE_RELATIVE, AL_TRUE);
    impl->free.assign(impl->buffers, impl->buffers + kBuffers);
    impl->sampleRate = sampleRate;
    impl->channels = channels;
    impl->pcm.resize(1024 * static_cast<size_t>(channels));
    impl_ = std::move(impl);
    const ALCchar* deviceName = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("audio: playing on ") + (deviceName ? deviceName : "the default device"));
    return true;
}

void OpenALAudioBackend::Submit(const float* samples, size_t frames) {
    if (!impl_ || frames == 0) return;
    Impl& a = *impl_;
    alcMakeContextCurrent(a.context);
    ALint processed = 0;
    alGetSourcei(a.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint done = 0;
        alSourceUnqueueBuffers(a.source, 1, &done);
        a.free.push_back(done);  // capacity was reserved for every buffer
    }
    if (a.free.empty()) return;  // the device is behind: drop this part of the mix
    size_t count = frames * static_cast<size_t>(a.channels);
    if (a.pcm.size() < count) a.pcm.resize(count);
    for (size_t i = 0; i < count; ++i)
        a.pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    ALuint buffer = a.free.back();
    a.free.pop_back();
    alBufferData(buffer, a.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, a.pcm.data(),
                 static_cast<ALsizei>(count * sizeof(int16_t)), a.sampleRate);
    alSourceQueueBuffers(a.source, 1, &buffer);
    ALint state = 0;
    alGetSourcei(a.source, AL_SOURCE_STATE, &state);
    // Start, or recover from an underrun: with slow frames the device may drain the queue between two
    // submissions, and waiting for a second queued buffer would then keep it stopped for good.
    if (state != AL_PLAYING) alSourcePlay(a.source);
}

}  // namespace ib
