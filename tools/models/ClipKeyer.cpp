#include "ClipKeyer.h"

#include <algorithm>
#include <cmath>

namespace ib::models {

ClipKeyer::Pose::Pose(const Skeleton& skeleton)
    : rotations(static_cast<std::size_t>(skeleton.Count()), glm::quat(1, 0, 0, 0)), skeleton_(skeleton) {}

void ClipKeyer::Pose::Turn(const std::string& joint, glm::vec3 degrees) {
    int j = skeleton_.Find(joint);
    if (j < 0) return;
    auto& q = rotations[static_cast<std::size_t>(j)];
    q = glm::normalize(q * glm::quat(glm::radians(degrees)));
}

AnimationClip ClipKeyer::Key(const std::string& name, float seconds, int keys, const PoseFunction& pose,
                             bool loops) const {
    AnimationClip clip;
    clip.name = name;
    keys = std::max(keys, 2);
    std::vector<Pose> poses;
    for (int k = 0; k < keys; ++k) {
        float phase = static_cast<float>(loops ? k % (keys - 1) : k) / static_cast<float>(keys - 1);
        clip.times.push_back(seconds * static_cast<float>(k) / static_cast<float>(keys - 1));
        poses.emplace_back(skeleton_);
        pose(phase, poses.back());
    }
    // A track only for joints that move; quaternions keep one hemisphere so interpolation takes the short
    // way.
    for (int j = 0; j < skeleton_.Count(); ++j) {
        RotationTrack track{j, {}};
        bool moves = false;
        for (auto& p : poses) {
            glm::quat q = p.rotations[static_cast<std::size_t>(j)];
            if (!track.keys.empty() && glm::dot(track.keys.back(), q) < 0) q = -q;
            moves = moves || std::abs(q.w) < 1.0f - 1e-7f;
            track.keys.push_back(q);
        }
        if (moves) clip.rotations.push_back(std::move(track));
    }
    bool rootMoves = false;
    TranslationTrack root{0, {}};
    for (auto& p : poses) {
        rootMoves = rootMoves || glm::length(p.rootOffset) > 0;
        root.keys.push_back(skeleton_.LocalOffset(0) + p.rootOffset);
    }
    if (rootMoves && !skeleton_.Empty()) clip.translations.push_back(std::move(root));
    return clip;
}

}  // namespace ib::models
