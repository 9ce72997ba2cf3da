#pragma once
// The level's shared sound sources, played for the gameplay code.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class AudioSource;

class SoundManager : public Behaviour {
public:
    Ref<AudioSource> fireSound;
    Ref<AudioSource> targetNutralized;
    Ref<AudioSource> TargetLocked;
    Ref<AudioSource> Blast;
    Ref<AudioSource> transformingSound;
    Ref<AudioSource> punchSound;
    Ref<AudioSource> smashSound;

    /// The sound manager of the most recent start; may be a destroyed one between a load and the
    /// next start (then dereferencing it throws).
    static Ref<SoundManager> Instance() { return _instance; }

    /// Restarts `effect` from its beginning (a playing one is cut short, not layered).
    void PlayEffect(AudioSource& effect);
    /// Stops `effec` if it plays.
    void StopEffect(AudioSource& effec);

    void OnStart() override { _instance = this; }

private:
    static inline Ref<SoundManager> _instance;
};

}  // namespace ib
