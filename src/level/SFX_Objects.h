#pragma once
// The level's result and countdown sounds.

#include <string>

#include "platform/core/Ref.h"

namespace ib {

class AudioSource;
class Entity;

struct SFX_Objects {
    Ref<Entity> Background_SFX;
    Ref<AudioSource> FXAudioSource;
    /// Clip names in assets/sounds/.
    std::string LevelCompleteSFX;
    std::string LevelFailedSFX;
    Ref<Entity> CoundDownSFX;
};

}  // namespace ib
