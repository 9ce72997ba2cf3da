#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Reflection.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<AudioListener>();
    return true;
}();
bool g_paused = false;
float g_volume = 1;
}  // namespace

void AudioListener::OnEnable() {
    AudioService::Of(world());
}

void AudioListener::SetPaused(bool paused) {
    g_paused = paused;
}
bool AudioListener::paused() {
    return g_paused;
}
void AudioListener::SetVolume(float volume) {
    g_volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}
float AudioListener::volume() {
    return g_volume;
}

}  // namespace ib
