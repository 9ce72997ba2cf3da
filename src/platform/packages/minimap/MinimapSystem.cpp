#include "platform/packages/minimap/MinimapSystem.h"

#include <algorithm>
#include <memory>

#include "platform/core/World.h"
#include "platform/packages/minimap/MapIcon.h"

namespace ib {

// Room for a level's icons, so steady play never grows the lists.
MinimapSystem::MinimapSystem() {
    icons_.reserve(64);
    removals_.reserve(16);
}

MinimapSystem& MinimapSystem::Of(World& world) {
    if (MinimapSystem* system = world.GetService<MinimapSystem>()) return *system;
    return world.AddService(std::make_unique<MinimapSystem>());
}

const std::vector<Ref<MapIcon>>& MinimapSystem::icons() {
    Compact();
    return icons_;
}

void MinimapSystem::Add(MapIcon& icon) {
    const Ref<MapIcon> ref(icon);
    if (std::find(icons_.begin(), icons_.end(), ref) == icons_.end()) icons_.push_back(ref);
}

void MinimapSystem::Drop(const MapIcon& icon) {
    std::erase_if(icons_, [&](const Ref<MapIcon>& r) { return !r || r.Get() == &icon; });
}

void MinimapSystem::QueueRemoval(MapIcon& icon) {
    removals_.emplace_back(icon);
}

void MinimapSystem::EndFrame(World& world) {
    // Destroying revokes the icon at once (unlisted, Refs empty); its teardown follows next frame.
    for (const Ref<MapIcon>& r : removals_)
        if (MapIcon* icon = r.Get()) world.Destroy(*icon);
    removals_.clear();
    if (!icons_.empty()) Compact();
}

void MinimapSystem::BeforeClear(World&) {
    icons_.clear();
    removals_.clear();
}

void MinimapSystem::Compact() {
    std::erase_if(icons_, [](const Ref<MapIcon>& r) { return !r; });
}

}  // namespace ib
