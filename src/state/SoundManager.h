#pragma once
// The level's shared sound sources, played for the gameplay code.

#include "platform/core/Ref.h"
#include "platform/core/RegisteredInstance.h"

namespace ib {

class AudioSource;

class SoundManager : public RegisteredInstance<SoundManager> {
public:
    Ref<AudioSource> fireSound;
    Ref<AudioSource> targetNutralized;
    Ref<AudioSource> TargetLocked;
    Ref<AudioSource> Blast;
    Ref<AudioSource> transformingSound;
    Ref<AudioSource> punchSound;
    Ref<AudioSource> smashSound;

    /// Restarts `effect` from its beginning (a playing one is cut short, not layered).
    void PlayEffect(AudioSource& effect);
    /// Stops `effec` if it plays.
    void StopEffect(AudioSource& effec);

    /// Registers this one as Instance(): the sound manager of the most recent start (empty between a
    /// scene unload and the next start).
    void OnStart() override { Register(); }
};

}  // namespace ib
