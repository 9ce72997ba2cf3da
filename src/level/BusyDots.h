#pragma once
// Shows that a wait is alive: its child images light up one after another, on real time (it goes on
// while a scene loads in the background and while the game is paused).

#include "platform/core/Behaviour.h"

namespace ib {

class BusyDots : public Behaviour {
public:
    /// One round of every dot [real seconds, > 0].
    float period = 0.9f;

    void OnFrame() override;
};

}  // namespace ib
