#include "platform/packages/minimap/Minimap.h"

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MinimapSystem.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<Minimap>()
        .Field("target", &Minimap::target)
        .Field("height", &Minimap::height)
        .Field("size", &Minimap::size);
    return true;
}();

// Map offset of `world` from the target, in map widths (0 = centre, ±0.5 = edge).
Vec2 Offset(const Minimap& map, Vec3 world) {
    const Vec3 centre = map.target->transform().position();
    const float span = map.size > 0 ? map.size : 1;  // a bad size must not divide by zero
    return {(world.x - centre.x) / span, (world.z - centre.z) / span};
}
}  // namespace

const std::vector<Ref<MapIcon>>& Minimap::icons() const { return MinimapSystem::Of(world()).icons(); }

Vec2 Minimap::WorldToMap(Vec3 world) const {
    const Vec2 o = Offset(*this, world);
    return {Math::Clamp01(0.5f + o.x), Math::Clamp01(0.5f + o.y)};
}

bool Minimap::IsOnMap(Vec3 world) const {
    const Vec2 o = Offset(*this, world);
    return std::abs(o.x) <= 0.5f && std::abs(o.y) <= 0.5f;
}

}  // namespace ib
