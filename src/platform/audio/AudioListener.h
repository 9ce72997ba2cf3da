#pragma once
// The ears of the scene, on the main camera; and the global controls every source obeys: the pause
// (for pause menus) and the master volume. Sounds are mixed without direction for now, so a scene
// without a listener sounds the same; a listener only makes sure the audio service is running.

#include "platform/core/Behaviour.h"

namespace ib {

class AudioListener : public Behaviour {
public:
    /// Makes sure the world's AudioService runs.
    void OnEnable() override;

    /// Holds every source where it is (positions stop; isPlaying stays true) or lets them go on.
    /// Process-wide; it survives scene loads.
    static void SetPaused(bool paused);
    /// Whether sources are held: by SetPaused or while the app is suspended.
    static bool paused();
    /// Holds every source while the app is in the background or has lost the focus, apart from the
    /// game's own pause: coming back lets them go on only when the game has not paused them itself.
    static void SetSuspended(bool suspended);
    static bool suspended();
    /// Master gain [0, 1], process-wide.
    static void SetVolume(float volume);
    static float volume();
    /// Gain of the sources marked `music` and of all the others (sound effects) [0, 1], process-wide;
    /// each multiplies the master gain.
    static void SetMusicVolume(float volume);
    static float musicVolume();
    static void SetEffectsVolume(float volume);
    static float effectsVolume();
};

}  // namespace ib
