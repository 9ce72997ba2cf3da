#pragma once
// A model's node hierarchy as a flat list ordered parents first, so world matrices come out of one
// pass with no recursion and no allocation (callers keep their output vectors between frames).

#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/NodePose.h"

namespace ib {

class Skeleton {
public:
    Skeleton() = default;
    /// From each node's parent index (-1 at a root). Parents must form a forest (checked by the
    /// loader); an index out of range counts as a root.
    explicit Skeleton(std::span<const int> parents);

    size_t size() const { return parents_.size(); }
    int parent(size_t node) const { return parents_.at(node); }

    /// World matrices of every node for local poses `local` (one per node): world(n) = world(parent)
    /// × local(n). `world` is resized to the node count; missing poses read as the identity.
    void WorldMatrices(std::span<const NodePose> local, std::vector<Mat4>& world) const;

private:
    std::vector<int> parents_;
    std::vector<int> order_;  // node indices, each parent before its children
};

}  // namespace ib
