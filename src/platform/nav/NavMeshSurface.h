#pragma once
// The scene's walkable surface. When the scene starts it bakes a nav mesh into the world's NavMesh
// from the colliders of every active entity marked navigationStatic (triggers and colliders on
// rigid bodies are left out), for agents of the size in its fields. Agents that start earlier in
// the same frame trigger the bake themselves, so the order does not matter. One per scene.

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
    /// The fields as bake settings.
    const NavBakeSettings& settings() const { return *this; }
    /// Appends the world-space triangles of the navigation-static colliders of `world`.
    static void CollectGeometry(const World& world, std::vector<Vec3>& vertices, std::vector<int>& indices);

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
};

}  // namespace ib
