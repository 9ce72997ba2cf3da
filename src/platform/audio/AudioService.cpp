/*
 * Turns the sources that have a playing voice into interleaved stereo floats once per frame and
 * moves their positions on. AudioSource calls Register, Unregister and Sounding to keep two lists;
 * EndFrame walks only the sounding one, copies its voices into a snapshot, mixes that in chunks
 * and then advances the sources. When the backend discards samples, the snapshot waits for
 * lastPeak(), which mixes it on demand. Each source's sounding_ flag mirrors its place in the
 * sounding list, so the two must change together.
 */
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

// A function-local static is built on first use, so the factory can be set however early the app
// does it.
std::function<std::unique_ptr<AudioBackend>()>& Factory() {
    static std::function<std::unique_ptr<AudioBackend>()> factory;
    return factory;
}
}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // A backend passed in wins, then the factory's; the null backend covers both an unset factory
    // and one that returns null.
    if (!backend_ && Factory()) backend_ = Factory()();
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    open_ = backend_->Open(kSampleRate, kChannels);
    buffer_.assign(kChunkFrames * kChannels, 0.f);
    sources_.reserve(64);
    sounding_.reserve(64);
    voices_.reserve(64);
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
    if (source.sounding_) {
        source.sounding_ = false;
        std::erase(sounding_, ref);
    }
}

// Has no duplicate check, unlike Register: call it only while sounding_ is false, or the source
// would be mixed and advanced twice per frame.
void AudioService::Sounding(AudioSource& source) {
    source.sounding_ = true;
    sounding_.emplace_back(&source);
}

size_t AudioService::sourceCount() const {
    return static_cast<size_t>(
        std::count_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) { return bool(r); }));
}

void AudioService::BeforeClear(World&) {
    for (const Ref<AudioSource>& r : sounding_)
        if (AudioSource* s = r.Get()) s->sounding_ = false;
    sources_.clear();
    sounding_.clear();
}

void AudioService::MixVoice(const Voice& v, double startSeconds, size_t frames) const {
    const AudioClip& clip = *v.clip;
    const size_t clipFrames = clip.frames();
    const int ch = clip.channels();
    const std::vector<int16_t>& s = clip.samples();
    // A 24000 Hz clip at pitch 1 steps 0.5 clip frames per output frame, so every second output
    // falls halfway between two samples.
    const double step = std::max(0.f, v.pitch) * static_cast<double>(clip.sampleRate()) /
                        kSampleRate;  // clip frames per output frame
    double f = (v.position + startSeconds * std::max(0.f, v.pitch)) * clip.sampleRate();
    const float gain = v.gain / 32768.f;
    for (size_t i = 0; i < frames; ++i, f += step) {
        double at = f;
        if (v.looping) at = std::fmod(at, static_cast<double>(clipFrames));
        if (at >= static_cast<double>(clipFrames)) break;  // a sound that ends inside this chunk
        size_t i0 = static_cast<size_t>(at);
        // The last frame blends towards frame 0 in a loop, which keeps the seam smooth, and
        // towards itself otherwise, which avoids reading past the end.
        size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.looping ? 0 : i0);
        float frac = static_cast<float>(at - static_cast<double>(i0));
        float l0 = s[i0 * ch], l1 = s[i1 * ch];
        float left = (l0 + (l1 - l0) * frac) * gain;
        float right = left;
        if (ch == 2) {
            float r0 = s[i0 * 2 + 1], r1 = s[i1 * 2 + 1];
            right = (r0 + (r1 - r0) * frac) * gain;
        }
        // Voices add up here, so Mix must zero the chunk before the first one.
        buffer_[i * 2] += left;
        buffer_[i * 2 + 1] += right;
    }
}

void AudioService::Mix(bool submit) const {
    peak_ = 0;
    for (size_t done = 0; done < mixFrames_; done += kChunkFrames) {
        size_t n = std::min(kChunkFrames, mixFrames_ - done);
        std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n * kChannels), 0.f);
        const double chunkStart = mixSkipped_ + static_cast<double>(done) / kSampleRate;
        for (const Voice& v : voices_) MixVoice(v, chunkStart, n);
        for (size_t i = 0; i < n * kChannels; ++i) peak_ = std::max(peak_, std::fabs(buffer_[i]));
        if (submit) backend_->Submit(buffer_.data(), n);
    }
}

float AudioService::lastPeak() const {
    // The snapshot holds its own clip pointers and start positions, so the result is unaffected by
    // the sources having moved on since.
    if (mixOwed_) {
        mixOwed_ = false;
        Mix(false);
    }
    return peak_;
}

void AudioService::EndFrame(World& world) {
    const double dt = world.clock().unscaledDelta;
    pendingFrames_ += dt * kSampleRate;
    size_t total = static_cast<size_t>(pendingFrames_);
    // Carries the fraction over: 480.48 frames mixes 480 and leaves 0.48, so rounding never drifts
    // from real time.
    pendingFrames_ -= static_cast<double>(total);
    const size_t maxFrames = static_cast<size_t>(kMaxMixSeconds * kSampleRate);
    if (total > maxFrames) total = maxFrames;
    peak_ = 0;
    mixOwed_ = false;
    voices_.clear();
    // Sources gone without being disabled, and those whose voices have all ended, leave the list.
    std::erase_if(sounding_, [](const Ref<AudioSource>& r) {
        // After this pass every entry refers to a live source, which the loops below rely on when
        // they dereference Get() unchecked.
        AudioSource* s = r.Get();
        if (s && s->isPlaying()) return false;
        if (s) s->sounding_ = false;
        return true;
    });

    const bool paused = AudioListener::paused();
    if (!open_) {
        // No device: nothing would hear the mix, so the frame only moves the sources on.
        if (!paused)
            for (const Ref<AudioSource>& r : sounding_) r.Get()->Advance(dt);
        return;
    }
    mixFrames_ = total;
    // A 1 s frame is capped at 12000 frames, so 0.75 s is skipped and the mix covers the last 0.25
    // s. The carried fraction can make the difference slightly negative, hence the floor at 0.
    mixSkipped_ = std::max(0.0, dt - static_cast<double>(total) / kSampleRate);
    if (!paused) {
        const float master = AudioListener::volume();
        const float music = master * AudioListener::musicVolume();
        const float effects = master * AudioListener::effectsVolume();
        for (const Ref<AudioSource>& r : sounding_) {
            const AudioSource& src = *r.Get();
            const float gain = std::clamp(src.volume, 0.f, 1.f) * (src.music ? music : effects);
            if (src.mainPlaying_)
                voices_.push_back(
                    {src.main_.clip, src.main_.position, gain * src.main_.gain, src.pitch, src.loop});
            for (const AudioSource::Voice& shot : src.oneShots_)
                if (shot.clip)
                    voices_.push_back({shot.clip, shot.position, gain * shot.gain, src.pitch, false});
        }
    }
    // While paused there are no voices, yet the backend still receives the frame's full count, as
    // silence if it plays them.
    if (backend_->discardsSamples()) {
        // Nobody hears it: the frame counts go to the backend now, the mix waits for lastPeak().
        for (size_t done = 0; done < total; done += kChunkFrames)
            backend_->Submit(buffer_.data(), std::min(kChunkFrames, total - done));
        mixOwed_ = !voices_.empty();
    } else {
        Mix(true);
    }
    if (paused) return;
    for (const Ref<AudioSource>& r : sounding_) r.Get()->Advance(dt);
}

}  // namespace ib
