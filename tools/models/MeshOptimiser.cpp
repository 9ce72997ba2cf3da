/*
 * Runs meshoptimizer on the index list first, then carries the resulting vertex order through the
 * vertex streams. Simplify rewrites only the indices and leaves orphaned vertices behind, so it
 * finishes with Optimise, which drops them. Both leave a mesh without indices untouched.
 */
#include "MeshOptimiser.h"

#include <meshoptimizer.h>

namespace ib::models {

namespace {

template <typename T>
void Remap(std::vector<T>& stream, const std::vector<unsigned int>& remap, std::size_t kept) {
    if (stream.empty()) return;
    std::vector<T> out(kept);
    meshopt_remapVertexBuffer(out.data(), stream.data(), stream.size(), sizeof(T), remap.data());
    stream = std::move(out);
}

}  // namespace

void MeshOptimiser::Simplify(Mesh& mesh, float ratio, float error) {
    if (mesh.indices.empty()) return;
    // Rounded down to whole triangles: 30 indices at a ratio of 0.25 give 7, then 6, so two
    // triangles.
    auto target = static_cast<std::size_t>(static_cast<float>(mesh.indices.size()) * ratio) / 3 * 3;
    std::vector<unsigned int> out(mesh.indices.size());
    float reached = 0;
    std::size_t count =
        meshopt_simplify(out.data(), mesh.indices.data(), mesh.indices.size(), &mesh.positions[0].x,
                         mesh.positions.size(), sizeof(glm::vec3), target, error, 0, &reached);
    // The count can stay above the target when the error limit stops the collapse early.
    out.resize(count);
    mesh.indices = std::move(out);
    Optimise(mesh);
}

void MeshOptimiser::Optimise(Mesh& mesh) {
    if (mesh.indices.empty()) return;
    std::vector<unsigned int> ordered(mesh.indices.size());
    meshopt_optimizeVertexCache(ordered.data(), mesh.indices.data(), mesh.indices.size(),
                                mesh.positions.size());
    std::vector<unsigned int> remap(mesh.positions.size());
    // Numbers vertices by first use in the new triangle order, so this must follow the cache pass.
    // Indices and streams share this one remap, or triangles would point at the wrong vertices.
    std::size_t kept =
        meshopt_optimizeVertexFetchRemap(remap.data(), ordered.data(), ordered.size(), mesh.positions.size());
    meshopt_remapIndexBuffer(mesh.indices.data(), ordered.data(), ordered.size(), remap.data());
    Remap(mesh.positions, remap, kept);
    Remap(mesh.normals, remap, kept);
    Remap(mesh.colours, remap, kept);
    Remap(mesh.joints, remap, kept);
    Remap(mesh.weights, remap, kept);
}

}  // namespace ib::models
