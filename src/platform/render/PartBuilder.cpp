#include <meshoptimizer.h>

#include "platform/render/PartBuilderImpl.h"

namespace ib {
namespace {
// The simplified copy keeps about this share of the triangles, within this error (relative to the
// part's size), so it reads the same from afar.
constexpr float kLodShare = 0.5f;
constexpr float kLodError = 0.02f;
// The coarse copy, for outlines a few dozen pixels or shadow-map texels across.
constexpr float kCoarseShare = 0.2f;
constexpr float kCoarseError = 0.04f;

Mesh ToMesh(const std::vector<Mesh::Vertex>& vertices, const std::vector<uint32_t>& indices) {
    Mesh m;
    m.vertices = vertices;
    m.indices = indices;
    return m;
}

// About `share` of the triangles of `indices`, within `error`, over the same vertices.
std::vector<uint32_t> Simplified(const std::vector<Mesh::Vertex>& vertices,
                                 const std::vector<uint32_t>& indices, float share, float error) {
    std::vector<uint32_t> lod(indices.size());
    if (indices.empty()) return lod;
    const size_t target = static_cast<size_t>(static_cast<float>(indices.size() / 3) * share) * 3;
    const float* positions = &vertices[0].position.x;
    float reached = 0;
    lod.resize(meshopt_simplify(lod.data(), indices.data(), indices.size(), positions, vertices.size(),
                                sizeof(Mesh::Vertex), target, error, 0, &reached));
    if (lod.size() > indices.size() * 3 / 4) {
        // Split vertices (flat shading, seams) keep triangles apart, so nothing collapses. Simplify
        // the shape welded by position instead; its triangles use the first vertex at each point.
        std::vector<unsigned int> remap(vertices.size());
        const meshopt_Stream stream{positions, sizeof(Vec3), sizeof(Mesh::Vertex)};
        std::vector<Vec3> unique(meshopt_generateVertexRemapMulti(
            remap.data(), indices.data(), indices.size(), vertices.size(), &stream, 1));
        std::vector<uint32_t> first(unique.size());
        for (size_t v = vertices.size(); v-- > 0;) {  // backwards, so the first vertex at a point wins
            if (remap[v] >= unique.size()) continue;  // a vertex no triangle uses
            unique[remap[v]] = vertices[v].position;
            first[remap[v]] = static_cast<uint32_t>(v);
        }
        std::vector<unsigned int> welded(indices.size());
        meshopt_remapIndexBuffer(welded.data(), indices.data(), indices.size(), remap.data());
        lod.resize(indices.size());
        lod.resize(meshopt_simplify(lod.data(), welded.data(), welded.size(), &unique[0].x, unique.size(),
                                    sizeof(Vec3), target, error, 0, &reached));
        for (uint32_t& i : lod) i = first[i];
    }
    meshopt_optimizeVertexCache(lod.data(), lod.data(), lod.size(), vertices.size());
    return lod;
}
}  // namespace

void PartBuilder::MakeFlatNormals() {
    std::vector<Vertex> flat;
    flat.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
        a.normal = b.normal = c.normal = n;
        flat.insert(flat.end(), {a, b, c});
    }
    vertices = std::move(flat);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
}

void PartBuilder::Build(Model::Part& part) {
    if (!hasNormals) MakeFlatNormals();
    const size_t vertexCount = vertices.size();
    if (!indices.empty() && vertexCount > 0) {
        meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), vertexCount);
        std::vector<unsigned int> remap(vertexCount);
        const size_t used =
            meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(), indices.size(), vertexCount);
        meshopt_remapIndexBuffer(indices.data(), indices.data(), indices.size(), remap.data());
        std::vector<Vertex> ordered(vertexCount);
        meshopt_remapVertexBuffer(ordered.data(), vertices.data(), vertexCount, sizeof(Vertex), remap.data());
        ordered.resize(used);  // vertices no triangle uses are dropped
        vertices = std::move(ordered);
    } else {
        vertices.clear();
        indices.clear();
    }
    part.mesh = ToMesh(vertices, indices);
    part.lod = ToMesh(vertices, Simplified(vertices, indices, kLodShare, kLodError));
    part.coarse = ToMesh(vertices, Simplified(vertices, indices, kCoarseShare, kCoarseError));

    part.skinned = hasInfluences;
}

}  // namespace ib
