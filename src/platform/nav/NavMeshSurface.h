#pragma once
// The scene's walkable surface. When the scene starts it loads a nav mesh into the world's NavMesh
// for the colliders of every active entity marked navigationStatic (triggers and colliders on
// rigid bodies are left out), for agents of the size in its fields. Agents that start earlier in
// the same frame trigger the load themselves, so the order does not matter. One per scene.
//
// The mesh normally comes from the nav data the build baked beside the scene (DataFile); only when
// that is missing, stale (the geometry or the settings changed since) or damaged does the surface
// bake at load, with one warning. A world built in code, not loaded from a scene, always bakes.

#include <filesystem>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"

namespace ib {

class World;

/// The bake settings are its scene fields (agentRadius, agentHeight, maxClimb, maxSlope, cellSize,
/// cellHeight), with NavBakeSettings' defaults.
class NavMeshSurface : public Behaviour, public NavBakeSettings {
public:
    /// Bakes now from the scene's current static geometry and loads the mesh (logs a warning when
    /// nothing walkable is found).
    void Bake();
    /// Loads the stored nav data when it was baked from the current geometry and settings, and
    /// bakes otherwise (see above). What the surface does when the scene starts.
    void LoadOrBake();
    /// The stored nav data of this surface: <assets>/scenes/<scene>.<entity path with dots>.nav
    /// ("scenes/GamePlay.Levels.Level12.NavSurface.nav"); empty when the world has no loaded scene.
    std::filesystem::path DataFile() const;
    /// What LoadOrBake does with the stored data: the game loads it (and bakes, with a warning,
    /// when it cannot); the build's bake tool writes it, every surface's or only where the stored
    /// data is missing, stale or damaged (then silently).
    enum class StoredData { Load, WriteAll, WriteOutdated };
    /// For every surface of the process [default Load].
    static void SetStoredData(StoredData mode);
    /// The fields as bake settings.
    const NavBakeSettings& settings() const { return *this; }
    /// Appends the world-space triangles of the navigation-static colliders of `world`.
    static void CollectGeometry(const World& world, std::vector<Vec3>& vertices, std::vector<int>& indices);

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
};

}  // namespace ib
