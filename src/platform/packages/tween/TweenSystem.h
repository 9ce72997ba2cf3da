#pragma once
// The world's running tweens (see Tween.h). Updated in AfterFrame by the frame's game time. Holds
// entities by Ref only: a destroyed entity's tween just ends.

#include <cstddef>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/math/Math.h"

namespace ib {

class TweenSystem : public Service {
public:
    TweenSystem();

    /// The world's system, added on first use. The app may call it at world setup so the system
    /// is never added while the world is walking its services (inside another service's callback).
    static TweenSystem& Of(World& world);

    /// Starts (or replaces) the tween of `entity`: from its world position now to `worldTarget`
    /// over `seconds` [game seconds, <= 0 moves at once].
    void MoveTo(Entity& entity, Vec3 worldTarget, float seconds);
    /// Whether `entity` has a running tween.
    bool IsTweening(const Entity& entity) const;
    /// Stops the entity's tween where it is.
    void Kill(const Entity& entity);
    /// Number of running tweens (destroyed entities' ones drop out at the next update).
    size_t count() const { return tweens_.size(); }

    /// Advances every tween by the frame's game seconds.
    void AfterFrame(World& world) override;
    /// Drops every tween (scene unload).
    void BeforeClear(World& world) override { tweens_.clear(); }

private:
    struct Running {
        Ref<Entity> entity;
        Vec3 from{0};
        Vec3 to{0};
        float elapsed = 0;
        float duration = 0;
    };
    /// Index of the entity's tween, or npos.
    size_t IndexOf(const Entity& entity) const;
    void RemoveAt(size_t i);
    static constexpr size_t npos = static_cast<size_t>(-1);

    std::vector<Running> tweens_;  // unordered; removal swaps with the last
};

}  // namespace ib
