#include "platform/nav/NavMeshSurface.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<NavMeshSurface>()
        .Field<float>("agentRadius", &NavMeshSurface::agentRadius)
        .Field<float>("agentHeight", &NavMeshSurface::agentHeight)
        .Field<float>("maxClimb", &NavMeshSurface::maxClimb)
        .Field<float>("maxSlope", &NavMeshSurface::maxSlope)
        .Field<float>("cellSize", &NavMeshSurface::cellSize)
        .Field<float>("cellHeight", &NavMeshSurface::cellHeight)
        .Call("Bake", &NavMeshSurface::Bake);
    return true;
}();
}  // namespace

void NavMeshSurface::CollectGeometry(const World& world, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    world.VisitActive([&](Entity& e) {
        if (!e.navigationStatic()) return false;
        for (const Ref<Collider>& ref : e.GetComponents<Collider>()) {
            const Collider& c = *ref;
            if (c.isTrigger || !c.enabled() || c.attachedRigidbody()) continue;
            c.AppendWorldTriangles(vertices, indices);
        }
        return false;
    });
}

void NavMeshSurface::Bake() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    CollectGeometry(world(), vertices, indices);
    NavMesh& nav = NavMesh::Of(world());
    if (!nav.Load(NavMeshBuilder::Bake(vertices, indices, settings())))
        Log::Warn(entity().Path() + " NavMeshSurface: no nav mesh (no walkable navigation-static geometry)");
}

void NavMeshSurface::OnEnable() { NavMesh::Of(world()).SetSurface(this); }

void NavMeshSurface::OnStart() { NavMesh::Of(world()).EnsureBaked(); }

void NavMeshSurface::OnDisable() {
    if (NavMesh* nav = world().GetService<NavMesh>()) nav->ReleaseSurface(*this);
}

}  // namespace ib
