#pragma once
// The world's map icons: the list Minimap::icons() reads and the removals due at the frame end.
// Created on first use. Holds icons by Ref only.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace ib {

class MapIcon;
class World;

class MinimapSystem : public Service {
public:
    MinimapSystem();

    /// The world's system, added on first use. The app may call it at world setup so the system
    /// is never added while the world is walking its services (inside another service's callback).
    static MinimapSystem& Of(World& world);

    /// The listed icons (see Minimap::icons); destroyed ones are dropped first.
    const std::vector<Ref<MapIcon>>& icons();
    /// Lists `icon` (no duplicates).
    void Add(MapIcon& icon);
    /// Unlists `icon`.
    void Drop(const MapIcon& icon);
    /// Destroys `icon` at the end of this frame.
    void QueueRemoval(MapIcon& icon);

    /// Destroys the queued icons: they read empty from now on.
    void EndFrame(World& world) override;
    /// Forgets every icon and pending removal (scene unload).
    void BeforeClear(World& world) override;

private:
    void Compact();
    std::vector<Ref<MapIcon>> icons_;
    std::vector<Ref<MapIcon>> removals_;
};

}  // namespace ib
