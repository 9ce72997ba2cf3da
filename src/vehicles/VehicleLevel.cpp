#include "vehicles/VehicleLevel.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/packages/minimap/Minimap.h"
#include "player/Character.h"

namespace ib {

void VehicleLevel::SetAll(const std::vector<Ref<Entity>>& entities, bool active) {
    for (const Ref<Entity>& ref : entities)
        if (Entity* e = ref.Get()) e->SetActive(active);
}

void VehicleLevel::OnEnable() {
    SetAll(hide, false);
    SetAll(show, true);
}

// Again after the hero hub's own start, which shows the run button and points the minimap at the
// gorilla.
void VehicleLevel::OnStart() {
    SetAll(hide, false);
    Entity* target = mapTarget.Get();
    if (!target) return;
    if (Ref<Character> hub = Character::Instance())
        if (Minimap* map = hub->map.Get()) map->Follow(*target);
}

void VehicleLevel::OnDisable() {
    SetAll(show, false);
    SetAll(hide, true);
}

namespace {
const bool reflected = [] {
    Reflect<VehicleLevel>()
        .Field("hide", &VehicleLevel::hide)
        .Field("show", &VehicleLevel::show)
        .Field("mapTarget", &VehicleLevel::mapTarget);
    return true;
}();
}  // namespace

}  // namespace ib
