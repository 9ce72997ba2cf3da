#pragma once
// Builds a model part from the vertices a file gives: flat normals when it has none, the vertex
// order tuned for the GPU's vertex cache and fetch, and a simplified and a coarse copy for the
// distance and the shadow map (meshoptimizer inside).

#include <cstdint>
#include <vector>

#include "platform/render/Model.h"

namespace ib {

class PartBuilder {
public:
    // Everything a vertex carries is in one record, so reordering keeps it together.
    using Vertex = Mesh::Vertex;

    std::vector<Vertex> vertices;
    /// Three per triangle, each below the vertex count (the reader checks that first).
    std::vector<uint32_t> indices;
    bool hasNormals = false, hasInfluences = false;

    /// Fills `part`'s meshes (material left as it is).
    void Build(Model::Part& part);

private:
    void MakeFlatNormals();
};

}  // namespace ib
