/*
 * Uploads a mesh once and draws it many times. The constructor measures the bounding sphere, fills
 * the vertex and index buffers and records the vertex layout in the vertex array. DrawInstanced
 * then aims the per-instance slots at part of the caller's buffer and picks the full or the
 * simplified index range. All of it needs the GL context to be current, the destructor too.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/GlMeshImpl.h"

namespace ib {
namespace {
// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer, so the
// number is passed in a pointer's form.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}
}  // namespace

GlMesh::GlMesh(const Mesh& mesh, const Mesh* lod) {
    if (!mesh.vertices.empty()) {
        Vec3 lo = mesh.vertices[0].position, hi = lo;
        for (const Mesh::Vertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // The centre is the middle of the bounding box and the radius reaches the farthest vertex.
        // An empty mesh keeps a zero sphere.
        centre_ = (lo + hi) * 0.5f;
        for (const Mesh::Vertex& v : mesh.vertices)
            radius_ = std::max(radius_, glm::distance(v.position, centre_));
    }
    // The simplified indices point into this mesh's vertices, so a copy with another vertex count
    // is ignored.
    const bool withLod = lod && !lod->indices.empty() && lod->vertices.size() == mesh.vertices.size();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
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
    glVertexAttribIPointer(10, 4, GL_UNSIGNED_SHORT, stride, Offset(offsetof(Mesh::Vertex, joints)));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Mesh::Vertex, weights)));
    // These slots step once per instance, not per vertex. Their pointers are left to
    // DrawInstanced, which knows the buffer.
    for (GLuint slot : {3u, 4u, 5u, 6u, 7u, 8u, 12u, 13u}) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    std::vector<uint32_t> indices = mesh.indices;
    if (withLod) indices.insert(indices.end(), lod->indices.begin(), lod->indices.end());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
    lodCount_ = withLod ? static_cast<GLsizei>(lod->indices.size()) : 0;
    // The vertex array remembers its index buffer, so it is unbound only after that buffer is
    // bound and filled.
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void GlMesh::DrawInstanced(GLuint instances, size_t first, size_t count, bool lod) const {
    if (count == 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // ES 3.0 has no base instance: point the instance attributes at this group instead.
    const size_t base = first * sizeof(GlInstance);
    constexpr GLsizei stride = sizeof(GlInstance);
    // A matrix attribute takes four slots, one per column. GlInstance is 128 bytes, so column 2 of
    // instance 5 starts at 640 + 32 = 672.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, emissive)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, surface)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, palette)));
    // The simplified indices start after the full ones: with 36 full indices, at byte 144.
    const bool simplified = lod && lodCount_ > 0;
    glDrawElementsInstanced(
        GL_TRIANGLES, simplified ? lodCount_ : indexCount_, GL_UNSIGNED_INT,
        simplified ? Offset(static_cast<size_t>(indexCount_) * sizeof(uint32_t)) : nullptr,
        static_cast<GLsizei>(count));
}

}  // namespace ib
