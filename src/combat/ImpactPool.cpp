/*
 * Each copy keeps its entity, its particle effects and an end time, and the live flag decides
 * whether it may be taken again. Spawn retires what has expired, then picks a copy or builds one;
 * Prepare fills the pool ahead of that. No clock runs here: the caller passes the time in, on one
 * time base throughout.
 */
#include "combat/ImpactPool.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Prefabs.h"

namespace ib {

Entity& ImpactPool::Spawn(World& world, const std::string& prefab, const Vec3& position, const Quat& rotation,
                          double now, double lifetime, size_t most) {
    // Copies destroyed from outside (a scene unload) leave the pool.
    std::erase_if(copies_, [](const Copy& c) { return !c.entity; });
    // Must precede the search, or copies that have just expired would still look busy.
    Retire(now);
    auto free = std::find_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.live; });
    // With most = 2 and live copies ending at 5 and 6, the one ending at 5 restarts. An empty pool
    // builds one even when most is 0.
    if (free == copies_.end() && !copies_.empty() && copies_.size() >= most)
        free = std::min_element(copies_.begin(), copies_.end(),
                                [](const Copy& a, const Copy& b) { return a.until < b.until; });
    if (free == copies_.end()) {
        Entity& made = Prefabs::Instantiate(world, prefab, position, rotation);
        copies_.push_back({made, made.GetComponentsInChildren<ParticleEffect>(), now + lifetime, true});
        return made;  // a new copy plays on its own as it comes alive
    }
    Entity& reused = *free->entity;
    reused.transform().SetPosition(position);
    reused.transform().SetRotation(rotation);
    for (const Ref<ParticleEffect>& effect : free->effects)
        if (effect) effect->Play();
    free->until = now + lifetime;
    free->live = true;
    return reused;
}

// Copies already in the pool count toward the total, so a repeated call only tops it up.
void ImpactPool::Prepare(World& world, const std::string& prefab, size_t count) {
    copies_.reserve(count);
    while (copies_.size() < count) {
        Entity& made = Prefabs::Instantiate(world, prefab, Vec3(0), Math::Identity());
        copies_.push_back({made, made.GetComponentsInChildren<ParticleEffect>(), 0, true});
        Stop(copies_.back());  // before its first frame: nothing shows
    }
}

void ImpactPool::Retire(double now) {
    // A copy ends exactly at its end time, not after it.
    for (Copy& copy : copies_)
        if (copy.live && !(now < copy.until)) Stop(copy);
}

void ImpactPool::Stop(Copy& copy) {
    copy.live = false;
    for (const Ref<ParticleEffect>& effect : copy.effects)
        if (effect) {
            effect->Stop();
            effect->Clear();
        }
}

void ImpactPool::Clear(World& world) {
    // The world may have destroyed some copies already; their references are empty.
    for (Copy& copy : copies_)
        if (copy.entity) world.Destroy(*copy.entity);
    copies_.clear();
}

// A copy past its end time still counts as live until Retire or Spawn runs.
bool ImpactPool::IsLive(const Entity& entity) const {
    return std::any_of(copies_.begin(), copies_.end(),
                       [&](const Copy& c) { return c.live && c.entity.Get() == &entity; });
}

}  // namespace ib
