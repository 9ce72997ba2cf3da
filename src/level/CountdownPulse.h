#pragma once
// The countdown's last seconds are told by more than the timer's red: while the countdown's tick
// plays, the timer swells once a second, on the tick, and settles back (its box and its text).

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class Text;
class UiRect;

class CountdownPulse : public Behaviour {
public:
    /// The ticking sound's entity: active while the last seconds run.
    Ref<Entity> tick;
    /// The timer's text.
    Ref<Text> label;
    /// How much larger the timer is at the top of a pulse [share of its size].
    float swell = 0.35f;

    void OnStart() override;
    void OnFrame() override;

    /// The timer's size now, as a share of its own [1, 1 + swell].
    float scale() const { return scale_; }

private:
    Vec2 size_{0, 0};
    int fontSize_ = 0;
    float scale_ = 1;
    double startedAt_ = -1;  // game time the ticking began; < 0 while it is silent
};

}  // namespace ib
