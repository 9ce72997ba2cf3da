#pragma once
// Pauses a running level when the app loses the focus or goes to the background, as a phone app
// does: the level's pause (time and sound stop) with its pause panel shown, so that coming back
// loses nothing and one tap on Resume plays on. A level that is not running (a panel such as the
// briefing or a result holds it, or the game is paused already) is left as it is.

#include <vector>

#include "platform/core/Behaviour.h"

namespace ib {

class FocusPause : public Behaviour {
public:
    /// Shown with the pause.
    Ref<Entity> pausePanel;
    /// While any of these is shown the level is not running.
    std::vector<Ref<Entity>> holders;

    void OnFrame() override;

private:
    bool focused_ = true;
};

}  // namespace ib
