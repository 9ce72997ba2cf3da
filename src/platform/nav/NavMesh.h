#pragma once
// The world's navigation: the loaded nav mesh, path queries on it and the crowd that steers every
// NavAgent. A Service: after each frame's OnFrame it advances the crowd by the frame's game time
// (nothing moves at time scale 0) and writes the agents' positions to their entities.
//
// Created on demand by its components (NavMesh::Of); a NavMeshSurface bakes the scene's mesh into
// it, or tests and tools load a mesh directly (Build / Load). Crowd slots map back to agents by
// Ref, never by pointer, so a destroyed agent simply drops out of the crowd.

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/math/Math.h"
#include "platform/nav/NavBakeSettings.h"
#include "platform/nav/NavMeshData.h"

namespace ib {

class NavAgent;
class NavMeshSurface;
class World;

class NavMesh : public Service {
public:
    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The world's nav service, added to it on first use.
    static NavMesh& Of(World& world);

    /// Replaces the mesh with baked data (agents already on the old mesh are placed again at their
    /// nearest point). Returns false, keeping no mesh, when the data is empty or unreadable.
    bool Load(const NavMeshData& data);
    /// Why `data` cannot be loaded (its header's magic or version is not this build's, or it is
    /// shorter than its header announces), or null when it can. Load checks this first.
    static const char* DataProblem(const NavMeshData& data);
    /// Bakes world-space triangles (see NavMeshBuilder::Bake) and loads the result.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
               const NavBakeSettings& settings = {});
    /// Drops the mesh; agents leave the crowd and wait for the next mesh.
    void Unload();
    /// Whether a mesh is loaded.
    bool loaded() const;
    /// Walkable polygons of the loaded mesh (0 without one).
    int polygonCount() const;

    /// The nearest point on the mesh within `maxDistance` [metres, >= 0] of `point`, into `out`.
    bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
    /// The corners of the shortest path from `from` to `to` (both snapped to the mesh within a few
    /// metres), start and end included, into `corners` (cleared first). False when either end is off
    /// the mesh or no path exists; a path that ends short of an unreachable `to` still returns true.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    /// Agents currently in the crowd.
    int agentCount() const;
    /// Advances the crowd by `dt` [game seconds] and moves the agents' entities; dt <= 0 does nothing.
    /// The frame does this by itself; exposed for tools and benchmarks.
    void Update(float dt);

    void AfterFrame(World& world) override;
    void BeforeClear(World& world) override;

private:
    friend class NavAgent;
    friend class NavMeshSurface;
    struct Impl;
    enum class PathStatus { None, Pending, Valid, Failed };

    // Agents (called by NavAgent with its own state).
    void Enter(NavAgent& agent);
    void Leave(NavAgent& agent);
    bool RequestDestination(NavAgent& agent);
    void ClearDestination(NavAgent& agent);
    bool Warp(NavAgent& agent, const Vec3& position);
    PathStatus PathState(const NavAgent& agent) const;
    // The scene's surface: baked when it starts, or earlier when an agent needs the mesh.
    void SetSurface(NavMeshSurface* surface);
    void ReleaseSurface(const NavMeshSurface& surface);
    void EnsureBaked();

    std::unique_ptr<Impl> impl_;
};

}  // namespace ib
