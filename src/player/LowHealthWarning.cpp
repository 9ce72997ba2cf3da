/*
 * Shows the overlay while the hero's health is low and drives its image's alpha. Each frame
 * OnFrame reads the hero's health through the Character hub, lets IsLow decide visibility and,
 * only while it shows, has PulseAlpha set the brightness.
 */
#include "player/LowHealthWarning.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "player/Character.h"
#include "player/Health.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<LowHealthWarning>()
        .Field("overlay", &LowHealthWarning::overlay)
        .Field("threshold", &LowHealthWarning::threshold);
    return true;
}();
}  // namespace

bool LowHealthWarning::IsLow(float health, float starting) const {
    // Written as negated comparisons so that NaN also counts as not low.
    if (!(starting > 0) || !(health > 0)) return false;
    const float t = std::isfinite(threshold) ? std::clamp(threshold, 0.f, 1.f) : 0.3f;
    return health < starting * t;
}

float LowHealthWarning::PulseAlpha(double t, float health, float starting) const {
    // One beat a second at the threshold, two when almost gone.
    const float lowness =
        starting > 0 ? 1 - std::clamp(health / (starting * std::max(threshold, 0.01f)), 0.f, 1.f) : 1;
    // With 15 health of 100 and a threshold of 0.3, lowness is 1 - 15/30 = 0.5, giving 1.5 beats a
    // second.
    const double rate = 1.0 + lowness;
    const float wave = static_cast<float>(0.5 + 0.5 * std::sin(t * rate * 2 * 3.14159265358979));
    return 0.25f + 0.6f * wave;
}

void LowHealthWarning::OnFrame() {
    Entity* shown = overlay.Get();
    if (!shown) return;
    const Ref<Character> hub = Character::Instance();
    const Health* health = hub ? hub->myHealth.Get() : nullptr;
    const bool low = health && !health->isDead && IsLow(health->CurrentHealth(), health->startingHealth);
    // Switches only on a change, not every frame.
    if (shown->activeSelf() != low) shown->SetActive(low);
    if (!low) return;
    if (!image_) image_ = shown->GetComponent<Image>();
    if (Image* img = image_.Get()) {
        // The image's own alpha is taken once, before the first pulse overwrites it; -1 marks it
        // as not yet taken.
        if (baseAlpha_ < 0) baseAlpha_ = img->color.a;
        img->color.a = baseAlpha_ * PulseAlpha(Time::Now(), health->CurrentHealth(), health->startingHealth);
    }
}

}  // namespace ib
