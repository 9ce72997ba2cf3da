#pragma once
// A Mesh uploaded to the GPU: a vertex array with its vertex and index buffers, drawn instanced with
// per-instance attributes (model matrix, colour, emissive) taken from a shared instance buffer. A
// simplified copy over the same vertices (a model part's LOD) shares the buffers: its indices follow
// the full mesh's.

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/Mesh.h"

namespace ib {

/// One drawn copy of a mesh, as the lit and shadow shaders read it (attribute slots 3-8, 12 and 13).
struct GlInstance {
    float model[16];
    float color[4];
    float emissive[4];
    float surface[4];  // metallic, roughness, rim light, unused
    float palette[4];  // where its joints start in the palette block (skinned runs), unused
};

class GlMesh {
public:
    /// Uploads `mesh`, and `lod`'s indices when given (into the same vertices; ignored when empty
    /// or when it uses other vertices).
    explicit GlMesh(const Mesh& mesh, const Mesh* lod = nullptr);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Draws `count` instances starting at instance `first` of `instances` (a GL_ARRAY_BUFFER of
    /// GlInstance), with the simplified indices when `lod` and the mesh has them.
    void DrawInstanced(GLuint instances, size_t first, size_t count, bool lod = false) const;
    /// Triangles drawn per instance, of the full mesh or (`lod`) of what DrawInstanced draws for it.
    size_t triangleCount(bool lod = false) const {
        return static_cast<size_t>(lod && lodCount_ > 0 ? lodCount_ : indexCount_) / 3;
    }
    bool hasLod() const { return lodCount_ > 0; }
    /// A sphere around the vertices [mesh space].
    const Vec3& boundsCentre() const { return centre_; }
    float boundsRadius() const { return radius_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0, lodCount_ = 0;
    Vec3 centre_{0, 0, 0};
    float radius_ = 0;
};

}  // namespace ib
