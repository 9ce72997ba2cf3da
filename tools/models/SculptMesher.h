#pragma once
// A sculpt made into a game mesh: surface nets, simplified and reordered by meshoptimizer, coloured
// from a palette and, for a character, weighted to its skeleton.

#include "Mesh.h"
#include "SdfSculpt.h"

namespace ib::models {

class SculptMesher {
public:
    // The surface on a grid of `cell` metres, about `keep` of its triangles kept.
    static Mesh Build(const SdfSculpt& sculpt, float cell, float keep);
    // Sets every vertex colour from the palette (one look of the model).
    static void Colour(Mesh& mesh, const SdfSculpt& sculpt, const Palette& palette);
};

}  // namespace ib::models
