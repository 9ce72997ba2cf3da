#include "SculptMesher.h"

#include "MeshOptimiser.h"
#include "SurfaceNets.h"

namespace ib::models {

namespace {

// How far simplification may move the surface, as a share of the mesh's size.
constexpr float kSimplifyError = 0.01f;

}  // namespace

Mesh SculptMesher::Build(const SdfSculpt& sculpt, float cell, float keep) {
    Mesh mesh = SurfaceNets::Build(sculpt, cell);
    if (keep < 1.0f) {
        MeshOptimiser::Simplify(mesh, keep, kSimplifyError);
    } else {
        MeshOptimiser::Optimise(mesh);
    }
    // Simplified vertices moved: their normals come from the sculpt again.
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) mesh.normals[v] = sculpt.Normal(mesh.positions[v]);
    return mesh;
}

void SculptMesher::Colour(Mesh& mesh, const SdfSculpt& sculpt, const Palette& palette) {
    mesh.colours.resize(mesh.VertexCount());
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v)
        mesh.colours[v] = sculpt.Colour(mesh.positions[v], palette);
}

}  // namespace ib::models
