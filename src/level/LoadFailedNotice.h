#pragma once
// Tells the player when a screen they asked for could not be loaded: the scene stays (its error is
// logged) and the panel comes up over it, closed by its own button. For the screens whose change of
// scene has no loading screen of its own (the entry screen and the main menu).

#include "platform/core/Behaviour.h"

namespace ib {

class LoadFailedNotice : public Behaviour {
public:
    Ref<Entity> panel;  // shown at each failed load

    void OnStart() override;
    void OnFrame() override;

private:
    int seenFailures_ = 0;
};

}  // namespace ib
