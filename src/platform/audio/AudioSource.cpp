/*
 * Keeps the playing state of one source: a main voice and a fixed set of one-shot voices, each
 * with a clip, a position and a gain. Play and PlayOneShot act only between OnEnable and
 * OnDisable, and both end in Sound, which hands the source to the service unless it is already
 * listed. Advance moves the positions on and ends voices that reach their clip's length. The main
 * voice plays while mainPlaying_ is set, a one-shot for as long as its slot holds a clip.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<AudioSource>()
        .Asset("clip", &AudioSource::clip, "sounds")
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("music", &AudioSource::music)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Call("Play", &AudioSource::Play)
        .Call("Stop", &AudioSource::Stop)
        .Call("PlayOneShot", &AudioSource::PlayOneShotNamed);
    return true;
}();
}  // namespace

void AudioSource::OnEnable() {
    AudioService::Of(world()).Register(*this);
    // Must be set before Play, which returns at once without it.
    registered_ = true;
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
    registered_ = false;
    if (AudioService* s = world().GetService<AudioService>()) s->Unregister(*this);
}

std::shared_ptr<const AudioClip> AudioSource::Resolve(const std::string& name) {
    if (name.empty()) return nullptr;
    try {
        return AudioClip::Find(name);
    } catch (const std::exception& e) {
        // The key carries the default extension, so "shot" and "shot.wav" count as one name and
        // share one log line.
        std::string key = std::filesystem::path(name).extension().empty() ? name + ".wav" : name;
        if (std::find(failed_.begin(), failed_.end(), key) == failed_.end()) {  // once per name, not per shot
            failed_.push_back(key);
            Log::Error("AudioSource on " + entity().Path() + ": " + e.what());
        }
        return nullptr;
    }
}

const AudioClip* AudioSource::clipAsset() {
    // A clip set in code wins over the name; otherwise loading happens only when the name differs
    // from the last one tried.
    if (!codeClip_ && clipName_ != clip) {
        clip_ = Resolve(clip);
        clipName_ = clip;  // a failure is not retried on every Play
    }
    return clip_.get();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> mainClip) {
    clip_ = std::move(mainClip);
    // Passing null goes back to the asset: with clipName_ cleared, the next clipAsset call loads a
    // non-empty `clip` again.
    codeClip_ = clip_ != nullptr;
    clipName_.clear();
}

void AudioSource::Play() {
    if (!registered_) return;  // disabled or inactive sources stay silent
    const AudioClip* c = clipAsset();
    if (!c) return;
    // The voice holds its own reference, so SetClip during playback takes effect at the next Play.
    main_.clip = clip_;
    main_.position = 0;
    main_.gain = 1;
    mainPlaying_ = c->frames() > 0;
    if (mainPlaying_) Sound();
}

void AudioSource::Sound() {
    if (sounding_) return;
    if (AudioService* s = world().GetService<AudioService>()) s->Sounding(*this);
}

void AudioSource::Stop() {
    mainPlaying_ = false;
    main_.position = 0;
    for (Voice& v : oneShots_) v.clip.reset();
}

bool AudioSource::isPlaying() const {
    if (mainPlaying_) return true;
    for (const Voice& v : oneShots_)
        if (v.clip) return true;
    return false;
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!registered_) return;
    PlayOneShot(Resolve(clipName), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!registered_ || !oneShot || oneShot->frames() == 0) return;
    // The first empty slot wins. With all slots taken, the voice with the least clip time left
    // gives way: 0.2 s left loses to 1.5 s.
    Voice* slot = &oneShots_[0];
    double leastLeft = INFINITY;
    for (Voice& v : oneShots_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        double left = v.clip->length() - v.position;
        if (left < leastLeft) {
            leastLeft = left;
            slot = &v;
        }
    }
    slot->clip = std::move(oneShot);
    slot->position = 0;
    slot->gain = volumeScale < 0 ? 0 : volumeScale;
    Sound();
}

void AudioSource::Advance(double seconds) {
    double rate = pitch > 0 ? pitch : 0;
    if (mainPlaying_) {
        double len = main_.clip->length();
        main_.position += seconds * rate;
        if (main_.position >= len) {
            if (loop && len > 0) {
                // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.9 plus 0.3 gives
                // 2.2 and continues at 0.2.
                main_.position = std::fmod(main_.position, len);
            } else {
                mainPlaying_ = false;
                main_.position = 0;
            }
        }
    }
    for (Voice& v : oneShots_) {
        if (!v.clip) continue;
        v.position += seconds * rate;
        if (v.position >= v.clip->length()) v.clip.reset();
    }
}

}  // namespace ib
