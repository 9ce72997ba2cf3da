/*
 * Forwards tween calls to the TweenSystem of the entity's own world. Starting a tween throws
 * without a world and adds the system when it is lacking; asking and stopping only look it up and
 * give false or do nothing without it.
 */
#include "platform/packages/tween/Tween.h"

#include <stdexcept>

#include "platform/core/World.h"
#include "platform/packages/tween/TweenSystem.h"

namespace ib {

namespace {
World& WorldOf(const Entity& entity) {
    if (!entity.world()) throw std::logic_error("Tween: " + entity.name() + " is not in a world");
    return *entity.world();
}
}  // namespace

void Tween::MoveTo(Entity& entity, Vec3 worldTarget, float seconds) {
    TweenSystem::Of(WorldOf(entity)).MoveTo(entity, worldTarget, seconds);
}

bool Tween::IsTweening(const Entity& entity) {
    if (!entity.world()) return false;
    // Asking must not add the system to a world that never tweened.
    const TweenSystem* system = entity.world()->GetService<TweenSystem>();
    return system && system->IsTweening(entity);
}

void Tween::Kill(Entity& entity) {
    if (!entity.world()) return;
    if (TweenSystem* system = entity.world()->GetService<TweenSystem>()) system->Kill(entity);
}

float Tween::Ease(float t) {
    // Past t = 1 the parabola would turn back down, hence the clamp. Halfway, t = 0.5 gives 1 -
    // 0.25 = 0.75.
    t = Math::Clamp01(t);
    return 1 - (1 - t) * (1 - t);
}

}  // namespace ib
