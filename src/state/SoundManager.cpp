/*
 * Restarts or stops whichever sound source the caller hands in, and registers the seven shared
 * sources for reflection.
 */
#include "state/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"

namespace ib {

void SoundManager::PlayEffect(AudioSource& effect) {
    // Neither method looks at the manager's own fields, so a source from elsewhere works just as
    // well as a shared one.
    if (effect.isPlaying()) effect.Stop();
    effect.Play();
}

void SoundManager::StopEffect(AudioSource& effec) {
    if (effec.isPlaying()) effec.Stop();
}

namespace {
const bool reflected = [] {
    Reflect<SoundManager>()
        .Field("fireSound", &SoundManager::fireSound)
        .Field("targetNutralized", &SoundManager::targetNutralized)
        .Field("TargetLocked", &SoundManager::TargetLocked)
        .Field("Blast", &SoundManager::Blast)
        .Field("transformingSound", &SoundManager::transformingSound)
        .Field("punchSound", &SoundManager::punchSound)
        .Field("smashSound", &SoundManager::smashSound);
    return true;
}();
}  // namespace

}  // namespace ib
