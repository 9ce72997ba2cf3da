#pragma once
// Tells the player when a screen they asked for could not be loaded: the scene stays (its error is
// logged), its loading screen (if it has one) goes down and the panel comes up over it, closed by
// its own button.

#include "platform/core/Behaviour.h"

namespace ib {

class LoadFailedNotice : public Behaviour {
public:
    Ref<Entity> panel;          // shown at each failed load
    Ref<Entity> loadingScreen;  // optional: taken down at each failed load

    void OnStart() override;
    void OnFrame() override;

private:
    int seenFailures_ = 0;
};

}  // namespace ib
