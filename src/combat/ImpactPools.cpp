/*
 * Keeps one lazily built pool per prefab name, found by linear search and aged on the world's
 * clock.
 */
#include "combat/ImpactPools.h"

#include "platform/core/World.h"

namespace ib {

ImpactPools& ImpactPools::Of(World& world) {
    if (ImpactPools* p = world.GetService<ImpactPools>()) return *p;
    return world.AddService(std::make_unique<ImpactPools>());
}

ImpactPool& ImpactPools::For(const std::string& prefab) {
    for (auto& [name, pool] : pools_)
        if (name == prefab) return *pool;
    // Pools are held by pointer, so references returned earlier survive the vector's growth.
    return *pools_.emplace_back(prefab, std::make_unique<ImpactPool>()).second;
}

void ImpactPools::AfterFrame(World& world) {
    const double now = world.clock().time;
    for (auto& entry : pools_) entry.second->Retire(now);
}

void ImpactPools::BeforeClear(World&) {
    // Frees the pools without destroying their entities; references from For() dangle afterwards.
    pools_.clear();
}

}  // namespace ib
