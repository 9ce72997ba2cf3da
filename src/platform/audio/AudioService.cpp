#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ib {
namespace {
constexpr size_t kChunkFrames = 512;

std::function<std::unique_ptr<AudioBackend>()>& Factory() {
    static std::function<std::unique_ptr<AudioBackend>()> factory;
    return factory;
}
}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_ && Factory()) backend_ = Factory()();
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    open_ = backend_->Open(kSampleRate, kChannels);
    buffer_.assign(kChunkFrames * kChannels, 0.f);
    sources_.reserve(64);
}

AudioService::~AudioService() = default;

void AudioService::SetBackendFactory(std::function<std::unique_ptr<AudioBackend>()> factory) {
    Factory() = std::move(factory);
}

AudioService& AudioService::Of(World& world) {
    if (AudioService* s = world.GetService<AudioService>()) return *s;
    return world.AddService(std::make_unique<AudioService>());
}

void AudioService::Register(AudioSource& source) {
    Ref<AudioSource> ref(&source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioService::Unregister(AudioSource& source) {
    Ref<AudioSource> ref(&source);
    std::erase(sources_, ref);
}

void AudioService::BeforeClear(World&) {
    sources_.clear();
}

void AudioService::MixVoice(const AudioSource& source, size_t voice, double startSeconds, size_t frames,
                            float gain) {
    const AudioSource::Voice& v = voice == 0 ? source.main_ : source.oneShots_[voice - 1];
    const AudioClip& clip = *v.clip;
    const bool looping = voice == 0 && source.loop;
    const size_t clipFrames = clip.frames();
    const int ch = clip.channels();
    const std::vector<int16_t>& s = clip.samples();
    const double step = std::max(0.f, source.pitch) * static_cast<double>(clip.sampleRate()) /
                        kSampleRate;  // clip frames per output frame
    double f = (v.position + startSeconds * std::max(0.f, source.pitch)) * clip.sampleRate();
    gain *= v.gain / 32768.f;
    for (size_t i = 0; i < frames; ++i, f += step) {
        double at = f;
        if (looping) at = std::fmod(at, static_cast<double>(clipFrames));
        if (at >= static_cast<double>(clipFrames)) break;  // a sound that ends inside this chunk
        size_t i0 = static_cast<size_t>(at);
        size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (looping ? 0 : i0);
        float frac = static_cast<float>(at - static_cast<double>(i0));
        float l0 = s[i0 * ch], l1 = s[i1 * ch];
        float left = (l0 + (l1 - l0) * frac) * gain;
        float right = left;
        if (ch == 2) {
            float r0 = s[i0 * 2 + 1], r1 = s[i1 * 2 + 1];
            right = (r0 + (r1 - r0) * frac) * gain;
        }
        buffer_[i * 2] += left;
        buffer_[i * 2 + 1] += right;
    }
}

void AudioService::EndFrame(World& world) {
    const double dt = world.clock().unscaledDelta;
    pendingFrames_ += dt * kSampleRate;
    size_t total = static_cast<size_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(total);
    const size_t maxFrames = static_cast<size_t>(kMaxMixSeconds * kSampleRate);
    if (total > maxFrames) total = maxFrames;
    peak_ = 0;
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });

    const bool paused = AudioListener::paused();
    if (!open_) {
        // No device: nothing would hear the mix, so the frame only moves the sources on.
        if (!paused)
            for (const Ref<AudioSource>& r : sources_) r.Get()->Advance(dt);
        return;
    }
    const double skipped = std::max(0.0, dt - static_cast<double>(total) / kSampleRate);
    const float master = AudioListener::volume();
    const float music = master * AudioListener::musicVolume();
    const float effects = master * AudioListener::effectsVolume();
    for (size_t done = 0; done < total; done += kChunkFrames) {
        size_t n = std::min(kChunkFrames, total - done);
        std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n * kChannels), 0.f);
        if (!paused) {
            const double chunkStart = skipped + static_cast<double>(done) / kSampleRate;
            for (const Ref<AudioSource>& r : sources_) {
                const AudioSource& src = *r.Get();
                const float gain = std::clamp(src.volume, 0.f, 1.f) * (src.music ? music : effects);
                if (src.mainPlaying_) MixVoice(src, 0, chunkStart, n, gain);
                for (size_t k = 0; k < AudioSource::kOneShots; ++k)
                    if (src.oneShots_[k].clip) MixVoice(src, k + 1, chunkStart, n, gain);
            }
            for (size_t i = 0; i < n * kChannels; ++i) peak_ = std::max(peak_, std::fabs(buffer_[i]));
        }
        backend_->Submit(buffer_.data(), n);
    }
    if (paused) return;
    for (const Ref<AudioSource>& r : sources_) r.Get()->Advance(dt);
}

}  // namespace ib
