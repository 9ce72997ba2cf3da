#pragma once
// meshoptimizer over every stream of a Mesh: fewer triangles where the surface is flat, then the
// triangle and vertex order that suit a GPU's vertex cache and fetch.

#include "Mesh.h"

namespace ib::models {

class MeshOptimiser {
public:
    // Keeps about `ratio` of the triangles, moving the surface by at most `error` (relative to the
    // mesh's size); vertices no triangle uses any more are dropped.
    static void Simplify(Mesh& mesh, float ratio, float error);
    // Reorders triangles for the vertex cache and vertices for fetch; drops unused vertices.
    static void Optimise(Mesh& mesh);
};

}  // namespace ib::models
