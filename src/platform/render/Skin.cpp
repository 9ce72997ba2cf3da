/*
 * Builds one matrix per joint from the posed nodes, for skinning to blend.
 */
#include "platform/render/Skin.h"

namespace ib {

void Skin::Palette(std::span<const Mat4> nodeWorld, const Mat4& meshWorldInverse,
                   std::vector<Mat4>& out) const {
    out.resize(joints.size());
    for (size_t j = 0; j < joints.size(); ++j) {
        const int node = joints[j];
        const bool known =
            node >= 0 && static_cast<size_t>(node) < nodeWorld.size() && j < inverseBind.size();
        // Applied right to left: bind pose into joint space, out to the model, back into the
        // mesh's space.
        out[j] = known ? meshWorldInverse * nodeWorld[node] * inverseBind[j] : Mat4(1);
    }
}

}  // namespace ib
