#pragma once
// A skin: the nodes that act as its joints and, per joint, the inverse bind matrix that takes a
// vertex from the mesh's bind space into the joint's space. Its palette (one matrix per joint) is
// what a skinned vertex is moved by: position = Σ weight × palette[joint] × bind position.

#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace ib {

class Skin {
public:
    std::string name;
    /// Node indices into the model, one per joint; every one is in range (checked on load).
    std::vector<int> joints;
    /// One per joint.
    std::vector<Mat4> inverseBind;

    /// The joint matrices for node world matrices `nodeWorld` (indexed by node): world(joint) ×
    /// inverseBind, taken relative to the skinned mesh's node (`meshWorldInverse`, identity when the
    /// mesh node sits at the model root). `out` is resized to the joint count; a joint whose node is
    /// outside `nodeWorld` gets the identity instead of undefined behaviour.
    void Palette(std::span<const Mat4> nodeWorld, const Mat4& meshWorldInverse, std::vector<Mat4>& out) const;
};

}  // namespace ib
