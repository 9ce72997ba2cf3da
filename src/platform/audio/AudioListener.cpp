/*
 * Keeps the pause flags and gains in globals that AudioService reads as it mixes a frame. The two
 * pause flags stay separate, so clearing one leaves a hold by the other in force. Enabling a
 * listener stores nothing here and only makes the world create its service.
 */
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
bool g_suspended = false;
float g_volume = 1;
float g_music = 1;
float g_effects = 1;
float Unit(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);  // NaN reads 1 below
}
}  // namespace

void AudioListener::OnEnable() {
    AudioService::Of(world());
}

void AudioListener::SetPaused(bool paused) {
    g_paused = paused;
}
bool AudioListener::paused() {
    return g_paused || g_suspended;
}
void AudioListener::SetSuspended(bool suspended) {
    g_suspended = suspended;
}
bool AudioListener::suspended() {
    return g_suspended;
}
void AudioListener::SetVolume(float volume) {
    // NaN must be caught here, since it fails both comparisons in Unit and would come out
    // unchanged.
    g_volume = volume == volume ? Unit(volume) : 1;
}
float AudioListener::volume() {
    return g_volume;
}
void AudioListener::SetMusicVolume(float volume) {
    g_music = volume == volume ? Unit(volume) : 1;
}
float AudioListener::musicVolume() {
    return g_music;
}
void AudioListener::SetEffectsVolume(float volume) {
    g_effects = volume == volume ? Unit(volume) : 1;
}
float AudioListener::effectsVolume() {
    return g_effects;
}

}  // namespace ib
