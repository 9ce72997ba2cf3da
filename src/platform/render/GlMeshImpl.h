#pragma once
// A Mesh uploaded to the GPU: a vertex array with its vertex and index buffers, drawn instanced with
// per-instance attributes (model matrix, colour, emissive) taken from a shared instance buffer.
// Simplified copies over the same vertices (a model part's LODs) share the buffers: their indices
// follow the full mesh's.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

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
    /// The levels of detail: the full mesh, the simplified copy, the coarse copy.
    enum Detail : uint8_t { kFull = 0, kSimplified = 1, kCoarse = 2 };

    /// Uploads `mesh`, and the indices of `lod` and `coarse` when given (into the same vertices;
    /// each ignored when empty or when it uses other vertices).
    explicit GlMesh(const Mesh& mesh, const Mesh* lod = nullptr, const Mesh* coarse = nullptr);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Draws `count` instances starting at instance `first` of `instances` (a GL_ARRAY_BUFFER of
    /// GlInstance), at `detail` (its nearest finer level the mesh has).
    void DrawInstanced(GLuint instances, size_t first, size_t count, Detail detail = kFull) const;
    /// Triangles drawn per instance at `detail`.
    size_t triangleCount(Detail detail = kFull) const {
        return static_cast<size_t>(counts_[Available(detail)]) / 3;
    }
    /// The level drawn for `wanted`: itself, or the nearest finer one the mesh has.
    Detail Available(Detail wanted) const {
        int d = wanted;
        while (d > 0 && counts_[d] == 0) --d;
        return static_cast<Detail>(d);
    }
    bool hasLod() const { return counts_[kSimplified] > 0 || counts_[kCoarse] > 0; }
    /// A sphere around the vertices [mesh space].
    const Vec3& boundsCentre() const { return centre_; }
    float boundsRadius() const { return radius_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei counts_[3] = {0, 0, 0};  // indices per level, one after another in ibo_
    Vec3 centre_{0, 0, 0};
    float radius_ = 0;
};

}  // namespace ib
