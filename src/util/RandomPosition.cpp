/*
 * A repeating timer started in OnStart runs ApplyRandomPosition, which stores a new point and
 * raises the pick count, so a reader can tell a real pick from the initial position. Drawing is
 * separate: OnDrawGizmos marks the point and has ResolveMesh bring the cached triangles up to date
 * before it uses them.
 */
#include "util/RandomPosition.h"

#include "platform/core/Gizmos.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/device/Random.h"
#include "platform/render/Mesh.h"

namespace ib {

void RandomPosition::OnStart() {
    // The method is named by string, so this must match the name registered with Call below.
    ScheduleRepeating("ApplyRandomPosition", 1, 1);
}

void RandomPosition::ApplyRandomPosition() {
    const Vec2 p = Random::InsideUnitCircle();
    // The sample's x and y become world x and z. With radius 5, a sample of (0.6, -0.8) lands 3 m
    // along x and -4 m along z from the object, on the rim.
    pos = transform().position() + Vec3(p.x * radius, 0, p.y * radius);
    ++picks;
}

void RandomPosition::OnDrawGizmos(Gizmos& gizmos) {
    const Vec3 at = transform().position();
    gizmos.DrawWireSphere(pos, 1);
    ResolveMesh();
    if (!meshVertices_.empty())
        gizmos.DrawWireMesh(meshVertices_, meshIndices_, at, Quat(1, 0, 0, 0), Vec3(10));
    gizmos.DrawLine(at, pos);
}

void RandomPosition::ResolveMesh() {
    if (meshDraw == resolvedName_) return;
    // Recorded before the load is tried, so a name that fails warns once and not at every drawing.
    resolvedName_ = meshDraw;
    meshVertices_.clear();
    meshIndices_.clear();
    if (meshDraw.empty()) return;
    Mesh mesh;
    std::string error;
    if (!Mesh::Procedural(meshDraw, mesh) && !Mesh::Load(meshDraw, mesh, error)) {
        Log::Warn("RandomPosition: mesh \"" + meshDraw + "\" is neither a shape nor a mesh file (" + error +
                  ")");
        return;
    }
    for (const Mesh::Vertex& v : mesh.vertices) meshVertices_.push_back(v.position);
    for (uint32_t i : mesh.indices) meshIndices_.push_back(static_cast<int>(i));
}

const bool RandomPosition::reflected_ = [] {
    Reflect<RandomPosition>()
        .Field("radius", &RandomPosition::radius)
        .Field("meshDraw", &RandomPosition::meshDraw)
        .Call("ApplyRandomPosition", &RandomPosition::ApplyRandomPosition);
    return true;
}();

}  // namespace ib
