#pragma once
// The first time in a run that its level starts, shows `hint` (how to fly or ride: the stick, the
// thrust button, the keys); a HideAfter on the hint takes it down after a while. Played again in the
// same run (a retry, or coming back to the level) the hint stays hidden.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class FirstRideHint : public Behaviour {
public:
    /// Shown the first time; kept inactive in the scene.
    Ref<Entity> hint;
    /// Which hint this is: one showing per name per run.
    std::string key;

    /// Forgets which hints were shown in this run (a new run starts with none).
    static void ForgetShown();

    void OnEnable() override;
};

}  // namespace ib
