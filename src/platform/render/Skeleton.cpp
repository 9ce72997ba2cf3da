#include "platform/render/Skeleton.h"

namespace ib {

Skeleton::Skeleton(std::span<const int> parents) : parents_(parents.begin(), parents.end()) {
    const int count = static_cast<int>(parents_.size());
    for (int& p : parents_)
        if (p < 0 || p >= count) p = -1;
    // Breadth first from the roots: every node comes after its parent. Nodes on a cycle are never
    // reached and so never posed (the loader refuses such files before this).
    std::vector<std::vector<int>> children(parents_.size());
    for (int i = 0; i < count; ++i)
        if (parents_[i] >= 0) children[parents_[i]].push_back(i);
    for (int i = 0; i < count; ++i)
        if (parents_[i] < 0) order_.push_back(i);
    for (size_t k = 0; k < order_.size(); ++k)
        for (int c : children[order_[k]]) order_.push_back(c);
}

void Skeleton::WorldMatrices(std::span<const NodePose> local, std::vector<Mat4>& world) const {
    world.assign(parents_.size(), Mat4(1));
    for (int n : order_) {
        const Mat4 own = static_cast<size_t>(n) < local.size() ? local[n].Matrix() : Mat4(1);
        world[n] = parents_[n] >= 0 ? world[parents_[n]] * own : own;
    }
}

}  // namespace ib
