#pragma once
// Skinning on the CPU: moves a part's bind-pose vertices by a skin's palette, each vertex by the
// weighted sum of its joints' matrices (what the GPU does when it draws a skinned part). The
// reference for tests, picking and bounds; no allocation once `out` has the part's size.

#include <span>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace ib {

class Skinning {
public:
    /// The matrix that moves one vertex: Σ weight × palette[joint]. A joint outside the palette
    /// counts as the identity (never a read past it).
    static Mat4 VertexMatrix(const Mesh::Vertex& vertex, std::span<const Mat4> palette);
    /// `out` = `bind` with every vertex (and normal) moved by its joints.
    static void Deform(const Mesh& bind, std::span<const Mat4> palette, Mesh& out);
};

}  // namespace ib
