/*
 * Supplies a world's nav mesh from its navigation-static colliders, either from a stored file or
 * by baking. The collected triangles and the settings give the key that decides whether the stored
 * file still fits. The surface registers with the world's NavMesh when enabled, asks for the mesh
 * on start and withdraws when disabled. One process-wide mode decides for every surface whether
 * files are read, written or both.
 */
#include "platform/nav/NavMeshSurface.h"

#include <cctype>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

namespace ib {
namespace {
// Load reads and never writes; WriteAll skips reading and rewrites each file. Any other mode reads
// first, then bakes without a warning and writes when the file does not fit.
NavMeshSurface::StoredData g_stored = NavMeshSurface::StoredData::Load;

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

void NavMeshSurface::CollectGeometry(const World& world, std::vector<Vec3>& vertices,
                                     std::vector<int>& indices) {
    world.VisitActive([&](Entity& e) {
        if (!e.navigationStatic()) return false;
        for (const Ref<Collider>& ref : e.GetComponents<Collider>()) {
            const Collider& c = *ref;
            // Triggers block nothing and bodies can move, so neither belongs in a fixed mesh.
            if (c.isTrigger || !c.enabled() || c.attachedRigidbody()) continue;
            c.AppendWorldTriangles(vertices, indices);
        }
        return false;
    });
}

// Bakes afresh from the current geometry; the stored file is neither read nor written.
void NavMeshSurface::Bake() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    CollectGeometry(world(), vertices, indices);
    if (!NavMesh::Of(world()).Load(NavMeshBuilder::Bake(vertices, indices, settings())))
        Log::Warn(entity().Path() + " NavMeshSurface: no nav mesh (no walkable navigation-static geometry)");
}

void NavMeshSurface::LoadOrBake() {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // Needed even when a file exists, because the key is computed from these triangles.
    CollectGeometry(world(), vertices, indices);
    const uint64_t key = NavMeshFile::Key(vertices, indices, settings());
    const std::filesystem::path file = DataFile();
    NavMesh& nav = NavMesh::Of(world());
    if (!file.empty() && g_stored != StoredData::WriteAll) {
        NavMeshData stored;
        std::string why;
        if (NavMeshFile::Read(file, key, stored, why) == NavMeshFile::ReadResult::Loaded && nav.Load(stored))
            return;
        if (g_stored == StoredData::Load)
            Log::Warn(entity().Path() + " NavMeshSurface: " + why + "; baking it at load");
    }
    NavMeshData data = NavMeshBuilder::Bake(vertices, indices, settings());
    // An empty bake is not stored.
    if (g_stored != StoredData::Load && !file.empty() && !data.empty()) {
        std::string why;
        if (!NavMeshFile::Write(file, key, data, why))
            Log::Error(entity().Path() + " NavMeshSurface: " + why);
    }
    // Called even with empty data, which leaves the service without a mesh instead of keeping the
    // previous one.
    if (!nav.Load(data))
        Log::Warn(entity().Path() + " NavMeshSurface: no nav mesh (no walkable navigation-static geometry)");
}

// Builds the name from scene and entity path: scene "cave" and path "/Floor 2" give
// "cave.Floor_2.nav". An empty result, when no scene is active, makes LoadOrBake skip both reading
// and writing.
std::filesystem::path NavMeshSurface::DataFile() const {
    const SceneManager* scenes = world().GetService<SceneManager>();
    if (!scenes || scenes->activeScene().empty()) return {};
    std::string name = scenes->activeScene();
    for (char c : entity().Path()) {
        // The cast matters: isalnum is undefined for negative char values, which non-ASCII bytes
        // can be.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        name += c == '/' ? '.' : plain ? c : '_';
    }
    return Assets::PathOf("scenes", name + ".nav");
}

void NavMeshSurface::SetStoredData(StoredData mode) {
    g_stored = mode;
}

void NavMeshSurface::OnEnable() {
    NavMesh::Of(world()).SetSurface(this);
}

void NavMeshSurface::OnStart() {
    NavMesh::Of(world()).EnsureBaked();
}

void NavMeshSurface::OnDisable() {
    // Looks the service up instead of using Of, which would create one just to release from it.
    if (NavMesh* nav = world().GetService<NavMesh>()) nav->ReleaseSurface(*this);
}

}  // namespace ib
