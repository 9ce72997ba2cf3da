/*
 * Stores joints in a flat list where a parent is an index, and answers out-of-range lookups with
 * the origin.
 */
#include "Skeleton.h"

namespace ib::models {

int Skeleton::Add(const std::string& name, int parent, glm::vec3 head) {
    // A parent has to be added before its children; an index not yet in use makes the joint a
    // root.
    if (parent >= Count()) parent = -1;
    joints_.push_back({name, parent, head});
    return Count() - 1;
}

int Skeleton::Find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (joints_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

glm::vec3 Skeleton::Head(int joint) const {
    if (joint < 0 || joint >= Count()) return glm::vec3(0);
    return joints_[static_cast<std::size_t>(joint)].head;
}

glm::vec3 Skeleton::LocalOffset(int joint) const {
    if (joint < 0 || joint >= Count()) return glm::vec3(0);
    // A root's parent of -1 reads as the origin, so its offset is its own head.
    return Head(joint) - Head(joints_[static_cast<std::size_t>(joint)].parent);
}

}  // namespace ib::models
