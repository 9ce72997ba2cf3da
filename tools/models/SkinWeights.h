#pragma once
// Vertex weights from the sculpt: a vertex follows the bones whose brushes it lies closest to, the
// four closest at most, their weights summing to one.

#include <glm/glm.hpp>
#include <vector>

#include "Mesh.h"
#include "SdfSculpt.h"

namespace ib::models {

class SkinWeights {
public:
    // The four joints nearest by `distances` (one per joint, metres) and their normalised weights;
    // unused slots hold joint 0 with weight 0.
    static void FromDistances(const std::vector<float>& distances, glm::u8vec4& joints, glm::vec4& weights);
    // Fills the mesh's joint and weight streams from the sculpt's brushes.
    static void Apply(Mesh& mesh, const SdfSculpt& sculpt, int jointCount);
};

}  // namespace ib::models
