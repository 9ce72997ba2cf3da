#pragma once
// A Mesh uploaded to the GPU: a vertex array with its vertex and index buffers, drawn instanced with
// per-instance attributes (model matrix, colour, emissive) taken from a shared instance buffer.

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/Mesh.h"

namespace ib {

/// One drawn copy of a mesh, as the lit and shadow shaders read it (attribute slots 3-8 and 12).
struct GlInstance {
    float model[16];
    float color[4];
    float emissive[4];
    float surface[4];  // metallic, roughness, rim light, unused
};

class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Draws `count` instances starting at instance `first` of `instances` (a GL_ARRAY_BUFFER of
    /// GlInstance).
    void DrawInstanced(GLuint instances, size_t first, size_t count) const;
    size_t triangleCount() const { return static_cast<size_t>(indexCount_) / 3; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace ib
