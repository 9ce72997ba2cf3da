#pragma once
// Moves entities to a point over a duration, in game time (a tween stands still at time scale 0).
// The ease is ease-out quad: progress p = 1 - (1 - t)^2 for t = elapsed / duration, so the entity
// starts fast and settles softly. At the end the entity's world position is set to the target
// itself. The work is done by the world's TweenSystem, created on first use.

#include "platform/math/Math.h"

namespace ib {

class Entity;

class Tween {
public:
    Tween() = delete;

    /// Moves `entity` from where it is now to `worldTarget` over `seconds` [game seconds]; a new
    /// tween on the same entity replaces the old one from the current position. `seconds` <= 0
    /// moves it at once. Throws std::logic_error when the entity is not in a world.
    static void MoveTo(Entity& entity, Vec3 worldTarget, float seconds);
    /// Whether `entity` has a tween still running.
    static bool IsTweening(const Entity& entity);
    /// Stops the entity's tween where it is (no jump to the target); nothing when there is none.
    static void Kill(Entity& entity);

    /// The ease used by MoveTo: ease-out quad of `t`, clamped to [0, 1] → [0, 1].
    static float Ease(float t);
};

}  // namespace ib
