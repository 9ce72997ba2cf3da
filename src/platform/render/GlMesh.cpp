/*
 * Uploads a mesh into one vertex array and draws runs of instances from it. The constructor
 * measures the bounds, records the per-vertex layout and stores the index lists of the levels back
 * to back. DrawInstanced then points the per-instance slots at the caller's buffer and uses the
 * same per-level counts to find where a level's indices begin. Construction, drawing and
 * destruction all need the GL context current.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/GlMeshImpl.h"

namespace ib {
namespace {
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}
}  // namespace

GlMesh::GlMesh(const Mesh& mesh, const Mesh* lod, const Mesh* coarse) {
    if (!mesh.vertices.empty()) {
        // The centre is the middle of the bounding box and the radius reaches the farthest vertex,
        // so the sphere holds every vertex but need not be the smallest. A unit box gives centre 0
        // and radius about 0.866; an empty mesh keeps both at zero.
        Vec3 lo = mesh.vertices[0].position, hi = lo;
        for (const Mesh::Vertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        centre_ = (lo + hi) * 0.5f;
        for (const Mesh::Vertex& v : mesh.vertices)
            radius_ = std::max(radius_, glm::distance(v.position, centre_));
    }
    // Only the vertex count is compared. A copy's indices are drawn against the full mesh's
    // vertices, so its vertices must also be in the same order.
    auto usable = [&](const Mesh* copy) {
        return copy && !copy->indices.empty() && copy->vertices.size() == mesh.vertices.size();
    };
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // Each attribute pointer below captures the buffer bound here, so this bind must come first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(Mesh::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Mesh::Vertex, uv)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Mesh::Vertex, color)));
    glEnableVertexAttribArray(10);
    // The integer variant hands joint numbers to the shader unconverted; the plain call would turn
    // them into floats.
    glVertexAttribIPointer(10, 4, GL_UNSIGNED_SHORT, stride, Offset(offsetof(Mesh::Vertex, joints)));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Mesh::Vertex, weights)));
    // Divisor 1 advances these slots once per instance. Their pointers are set at each draw.
    for (GLuint slot : {3u, 4u, 5u, 6u, 7u, 8u, 12u, 13u}) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    std::vector<uint32_t> indices = mesh.indices;
    counts_[kFull] = static_cast<GLsizei>(mesh.indices.size());
    const Mesh* copies[] = {nullptr, lod, coarse};
    for (int d : {kSimplified, kCoarse})
        if (usable(copies[d])) {
            indices.insert(indices.end(), copies[d]->indices.begin(), copies[d]->indices.end());
            counts_[d] = static_cast<GLsizei>(copies[d]->indices.size());
        }
    // The vertex array remembers this binding, so it has to happen while vao_ is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void GlMesh::DrawInstanced(GLuint instances, size_t first, size_t count, Detail detail) const {
    if (count == 0 || counts_[kFull] == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // ES 3.0 has no base instance: point the instance attributes at this group instead.
    const size_t base = first * sizeof(GlInstance);
    constexpr GLsizei stride = sizeof(GlInstance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, emissive)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, surface)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, palette)));
    const Detail drawn = Available(detail);
    size_t skipped = 0;  // the finer levels' indices before this one's
    // With counts 300, 120 and 60, the coarse level starts at index 420, byte 1680. A level the
    // mesh lacks counts 0 and shifts nothing.
    for (int d = kFull; d < drawn; ++d) skipped += static_cast<size_t>(counts_[d]);
    glDrawElementsInstanced(GL_TRIANGLES, counts_[drawn], GL_UNSIGNED_INT, Offset(skipped * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
}

}  // namespace ib
