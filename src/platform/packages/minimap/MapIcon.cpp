#include "platform/packages/minimap/MapIcon.h"

#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MinimapSystem.h"

namespace ib {

namespace {
const bool reflected = [] {
    // Sprites are generated into the build's assets, so the name is a plain text field for now.
    Reflect<MapIcon>()
        .Field("sprite", &MapIcon::sprite)
        .Field("color", &MapIcon::color)
        .Field("size", &MapIcon::size)
        .Call("Remove", &MapIcon::Remove);
    return true;
}();
}  // namespace

void MapIcon::Remove() {
    if (removing_ || !alive()) return;
    removing_ = true;
    MinimapSystem::Of(world()).QueueRemoval(*this);
}

void MapIcon::RemoveFrom(Entity& entity) {
    for (const Ref<MapIcon>& icon : entity.GetComponentsInChildren<MapIcon>(true))
        if (MapIcon* i = icon.Get()) i->Remove();
}

void MapIcon::OnEnable() {
    MinimapSystem::Of(world()).Add(*this);
}

void MapIcon::OnDisable() {
    // At teardown the entity may already be gone from the world's view; the system drops dead Refs.
    if (World* w = entity().world())
        if (MinimapSystem* system = w->GetService<MinimapSystem>()) system->Drop(*this);
}

}  // namespace ib
