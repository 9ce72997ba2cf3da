#pragma once
// The lock-on sound's visual cue: when the sight appears on a target (its entity becomes active),
// it flashes white and large, then shrinks to its own size and colour within `seconds`.

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class LockOnFlash : public Behaviour {
public:
    /// How long the flash takes to fade [game seconds, > 0].
    float seconds = 0.35f;
    /// How much larger the sight is at the flash's start [share of its size].
    float swell = 0.8f;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    /// What is left of the flash [0, 1]; 0 once faded.
    float flash() const { return flash_; }

private:
    void Show();
    Vec2 size_{0, 0};
    Color color_{1, 1, 1, 1};
    float flash_ = 0;
};

}  // namespace ib
