#pragma once
// Instantiating prefabs (assets/prefabs/NAME.json) into the running world. Each file is read and
// parsed once (per assets root); later copies are built from the parsed document, so spawning one
// during play touches no disk.

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class World;

namespace Prefabs {
/// A copy of prefab `name` at `position` and `rotation` (world), under `parent` or at the scene root.
/// `name` may carry the file's ".json" (as a scene's asset field names it). Throws std::runtime_error
/// with the loader's message when the prefab cannot be loaded.
Entity& Instantiate(World& world, const std::string& name, const Vec3& position, const Quat& rotation,
                    Entity* parent = nullptr);
/// The same in the current world.
Entity& Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                    Entity* parent = nullptr);
/// How many prefab files the cache has read from disk so far.
long long FileReads();
/// Drops every parsed prefab, so the next copy of each reads its file again (after the files changed).
void ForgetCached();
}  // namespace Prefabs

}  // namespace ib
