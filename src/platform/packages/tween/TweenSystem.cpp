/*
 * Keeps a flat table of position tweens and advances it once per frame. Starting a tween looks the
 * entity up by id and overwrites its row, or appends one; each update then writes an eased
 * position until the duration is used up. Removal reorders the table, so an index holds only until
 * the next removal.
 */
#include "platform/packages/tween/TweenSystem.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/packages/tween/Tween.h"

namespace ib {

// Enough for a level's worth of moving objects, so steady play never grows the table.
TweenSystem::TweenSystem() {
    tweens_.reserve(64);
}

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* system = world.GetService<TweenSystem>()) return *system;
    return world.AddService(std::make_unique<TweenSystem>());
}

void TweenSystem::MoveTo(Entity& entity, Vec3 worldTarget, float seconds) {
    const size_t i = IndexOf(entity);
    if (!(seconds > 0)) {  // also NaN
        if (i != npos) RemoveAt(i);
        entity.transform().SetPosition(worldTarget);
        return;
    }
    Running r{Ref<Entity>(entity), entity.transform().position(), worldTarget, 0, seconds};
    if (i != npos)
        tweens_[i] = r;
    else
        tweens_.push_back(r);
}

bool TweenSystem::IsTweening(const Entity& entity) const {
    return IndexOf(entity) != npos;
}

void TweenSystem::Kill(const Entity& entity) {
    if (size_t i = IndexOf(entity); i != npos) RemoveAt(i);
}

void TweenSystem::AfterFrame(World& world) {
    const float dt = world.clock().delta;  // Time::Delta() of this world: 0 at time scale 0
    for (size_t i = 0; i < tweens_.size();) {
        Running& r = tweens_[i];
        Entity* e = r.entity.Get();
        if (!e) {
            // The last row has just moved into slot i, so i stays put; stepping on would skip that
            // row's update this frame.
            RemoveAt(i);
            continue;
        }
        r.elapsed += dt;
        if (r.elapsed >= r.duration) {
            e->transform().SetPosition(r.to);
            RemoveAt(i);
            continue;
        }
        // Computed from the fixed start, so rounding does not build up over frames. From 0 to 10
        // over 2 s, at 0.5 s: t = 0.25, eased 0.4375, position 4.375.
        e->transform().SetPosition(r.from + (r.to - r.from) * Tween::Ease(r.elapsed / r.duration));
        ++i;
    }
}

size_t TweenSystem::IndexOf(const Entity& entity) const {
    if (!entity.alive()) return npos;
    const ObjectId id = entity.id();
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].entity.id() == id) return i;
    return npos;
}

void TweenSystem::RemoveAt(size_t i) {
    if (i + 1 != tweens_.size()) tweens_[i] = tweens_.back();
    tweens_.pop_back();
}

}  // namespace ib
