#pragma once
// Warns the player whose hero is nearly beaten: below `threshold` of its starting health the warning
// (a red frame round the screen and a label, on `overlay`) shows and pulses, faster the lower the
// health; it hides again once health is back above the threshold or the hero is down.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ib {

class Entity;
class Image;

class LowHealthWarning : public Behaviour {
public:
    /// Shown while health is low; its Image's alpha pulses.
    Ref<Entity> overlay;
    /// The fraction of the starting health under which the warning shows (0, 1].
    float threshold = 0.3f;

    /// Whether `health` out of `starting` is low enough to warn (never for a beaten hero).
    bool IsLow(float health, float starting) const;
    /// The pulse's alpha at game time `t` for `health` out of `starting`, in [0.25, 0.85].
    float PulseAlpha(double t, float health, float starting) const;

    void OnFrame() override;

private:
    Ref<Image> image_;
    float baseAlpha_ = -1;
};

}  // namespace ib
