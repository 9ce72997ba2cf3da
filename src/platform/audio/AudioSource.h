#pragma once
// Plays clips on an entity: one main sound (Play/Stop, looping or not) and layered one-shots on top
// that never interrupt it. The engine keeps each source's playing state and position itself and
// advances them by real (unscaled) time in the AudioService, so sounds go on through slow motion and
// a time-scale-0 pause menu; the global pause (AudioListener::SetPaused) holds them all. Headless runs
// behave the same: positions advance and a non-looping sound stops at its clip's end.
// Disabling the component or deactivating its entity silences it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ib {

class AudioClip;
class AudioService;
class World;

class AudioSource : public Behaviour {
public:
    /// Asset name in assets/sounds ("shot.wav"; ".wav" may be left out).
    std::string clip;
    /// Gain [0, 1].
    float volume = 1;
    /// Playback rate [>= 0]: 2 plays twice as fast and an octave up.
    float pitch = 1;
    bool loop = false;
    /// Music follows the music volume, every other source the sound-effects volume (AudioListener).
    bool music = false;
    /// Plays the clip from the start whenever the component becomes enabled and active.
    bool playOnEnable = false;

    /// Registers with the world's AudioService (adding it when missing); plays when playOnEnable.
    void OnEnable() override;
    /// Stops everything and leaves the mix.
    void OnDisable() override;

    /// Plays `clip` from the start (restarting it when already playing). Ignored while disabled or
    /// inactive; a missing clip file logs one error and stays silent.
    void Play();
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Whether the main sound or a one-shot is playing (also while the global pause holds them).
    bool isPlaying() const;
    /// Position of the main sound [seconds from the clip's start]; 0 when stopped.
    double time() const { return mainPlaying_ ? main_.position : 0; }
    /// Plays `clipName` once on top of whatever plays, at `volumeScale` [0, 1] times the volume.
    /// Up to 8 at a time per source; a ninth replaces the one nearest its end.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// Scene operation: PlayOneShot(name) at full volume.
    void PlayOneShotNamed(const std::string& clipName) { PlayOneShot(clipName); }

    /// Uses a clip made in code as the main clip instead of the `clip` asset.
    void SetClip(std::shared_ptr<const AudioClip> mainClip);
    /// The main clip (loaded on first use), or null.
    const AudioClip* clipAsset();

private:
    friend class AudioService;
    class World;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // [seconds]
        float gain = 1;
    };
    static constexpr size_t kOneShots = 8;

    std::shared_ptr<const AudioClip> Resolve(const std::string& name);
    /// Moves every playing voice on by `seconds` of real time; the end of a clip stops its voice.
    void Advance(double seconds);

    std::shared_ptr<const AudioClip> clip_;
    std::string clipName_;             // the `clip` value clip_ was loaded for
    std::vector<std::string> failed_;  // names that could not be loaded (each reported once)
    bool codeClip_ = false;
    Voice main_;
    bool mainPlaying_ = false;
    std::array<Voice, kOneShots> oneShots_{};
    bool registered_ = false;  // with the world's AudioService, from OnEnable to OnDisable
    bool sounding_ = false;    // on the service's list of sources with a voice playing
    // Puts it on the service's list of sources with a voice playing (Play, PlayOneShot).
    void Sound();
};

}  // namespace ib
