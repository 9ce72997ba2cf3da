#include "platform/render/Skinning.h"

namespace ib {

Mat4 Skinning::VertexMatrix(const Mesh::Vertex& vertex, std::span<const Mat4> palette) {
    Mat4 m(0);
    for (int k = 0; k < 4; ++k) {
        const float w = vertex.weights[k];
        if (w == 0) continue;
        const size_t j = vertex.joints[static_cast<size_t>(k)];
        m += w * (j < palette.size() ? palette[j] : Mat4(1));
    }
    return m[3][3] == 0 ? Mat4(1) : m;  // no weight at all: the vertex keeps its bind pose
}

void Skinning::Deform(const Mesh& bind, std::span<const Mat4> palette, Mesh& out) {
    out.vertices.resize(bind.vertices.size());
    out.indices = bind.indices;
    for (size_t i = 0; i < bind.vertices.size(); ++i) {
        const Mesh::Vertex& v = bind.vertices[i];
        Mesh::Vertex& o = out.vertices[i];
        o = v;
        const Mat4 m = VertexMatrix(v, palette);
        o.position = Vec3(m * Vec4(v.position, 1));
        const Vec3 n = glm::mat3(m) * v.normal;  // joints carry no shear, so the upper 3×3 turns normals
        o.normal = glm::dot(n, n) > 0 ? glm::normalize(n) : v.normal;
    }
}

}  // namespace ib
