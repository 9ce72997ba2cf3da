#pragma once
// A triangle mesh as the tool builds it: one entry per vertex in each stream, three indices per
// triangle, counter-clockwise seen from outside.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace ib::models {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
    std::vector<glm::u8vec4> joints;  // four joint slots per vertex (empty when the model has no skin)
    std::vector<glm::vec4> weights;   // their weights, summing to 1
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    // Appends another mesh's vertices and triangles.
    void Append(const Mesh& other);
    // The enclosed volume (positive when the triangles face outwards); meaningful for closed meshes.
    float SignedVolume() const;
    // Every edge is shared by exactly two triangles that run it in opposite directions (corners at
    // the same position count as one).
    bool IsClosed() const;
    void Bounds(glm::vec3& lo, glm::vec3& hi) const;
};

}  // namespace ib::models
