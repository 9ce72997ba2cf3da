/*
 * Finds clips by a scan in list order, so the first of several with one name wins, and copies out
 * rest poses.
 */
#include "platform/render/Model.h"

namespace ib {

const AnimationClip* Model::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

std::vector<NodePose> Model::RestPose() const {
    std::vector<NodePose> pose;
    pose.reserve(nodes.size());
    for (const Node& n : nodes) pose.push_back(n.rest);
    return pose;
}

}  // namespace ib
