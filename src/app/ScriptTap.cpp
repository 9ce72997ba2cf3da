/*
 * Finds the entity at a path and has the UI system tap it, putting "tap: " before the reason when
 * either step fails.
 */
#include "app/ScriptTap.h"

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace ib {

bool ScriptTap(World& world, const std::string& path, std::string& error) {
    Ref<Entity> e = world.Find(path);
    if (!e) {
        error = "tap: no entity " + path;
        return false;
    }
    std::string why;
    if (!UiSystem::Of(world).Tap(*e, &why)) {
        error = "tap: " + why;
        return false;
    }
    return true;
}

}  // namespace ib
