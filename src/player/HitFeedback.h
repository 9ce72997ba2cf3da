#pragma once
// Makes every hit felt: sparks burst where a hurt body stands, the camera shakes when the hero takes
// a blow (harder for heavy ones) and, more lightly, when the gorilla's fists land. One per level
// scene; Health reports each hit to it, and nothing happens while there is none.

#include <string>

#include "combat/ImpactPool.h"
#include "platform/core/RegisteredInstance.h"

namespace ib {

class Health;

class HitFeedback : public RegisteredInstance<HitFeedback> {
public:
    /// The sparks' prefab (a particle effect), played at each hit.
    std::string sparks = "HitSparks.json";
    /// How long one burst of sparks lives [seconds].
    float sparkLifetime = 0.4f;
    /// Bursts built before play, so that a fight never builds one; also the most alive at once (a
    /// crowd's fire past it starts the oldest again rather than building more).
    int preparedSparks = 8;
    /// Height of the burst above the hurt body's origin [metres].
    float sparkHeight = 1.2f;
    /// A blow on the hero of at least this much damage is heavy: a longer, stronger shake.
    float heavyDamage = 10;
    /// Hero hit shake: metres per point of damage, capped at maxShake [metres].
    float shakePerDamage = 0.03f;
    float maxShake = 0.4f;
    /// The shake when the gorilla's punch lands on an enemy [metres].
    float punchShake = 0.08f;

    /// `target` lost `amount` health (Health calls this on every hit it takes).
    static void Report(Health& target, float amount);

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Hit(Health& target, float amount);
    ImpactPool pool_;
};

}  // namespace ib
