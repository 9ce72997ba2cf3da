/*
 * Builds clips by asking a pose function for a pose at evenly spaced phases, then turns the
 * sampled poses into rotation and translation tracks. A pose stores rotations local to each
 * joint's parent, and Position and Rotation combine them up the parent chain into model space.
 * Reach builds on both to solve a two-bone limb, so anything that moves the limb's ancestors or
 * the root has to be applied before it.
 */
#include "ClipKeyer.h"

#include <algorithm>
#include <cmath>

namespace ib::models {

namespace {

// The shortest turn that takes direction `from` onto direction `to` (both unit).
glm::quat Arc(glm::vec3 from, glm::vec3 to) {
    const float d = glm::dot(from, to);
    // For opposite directions the cross product vanishes and 1 + d nears zero, so the general
    // formula has nothing to normalise; a half turn about x stands in.
    if (d < -0.9999f) return glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0));
    const glm::vec3 c = glm::cross(from, to);
    // For an angle t between the directions, (1 + cos t, axis * sin t) is a multiple of the
    // half-angle quaternion. At 90 degrees it is (1, axis), which normalises to cos 45 and sin 45.
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

ClipKeyer::Pose::Pose(const Skeleton& skeleton)
    : rotations(static_cast<std::size_t>(skeleton.Count()), glm::quat(1, 0, 0, 0)), skeleton_(skeleton) {}

void ClipKeyer::Pose::Turn(const std::string& joint, glm::vec3 degrees) {
    int j = skeleton_.Find(joint);
    if (j < 0) return;
    auto& q = rotations[static_cast<std::size_t>(j)];
    // Multiplying on the right applies the new turn in the frame the joint already has, so the
    // order of calls matters.
    q = glm::normalize(q * glm::quat(glm::radians(degrees)));
}

glm::vec3 ClipKeyer::Pose::Position(int joint) const {
    if (joint < 0 || joint >= skeleton_.Count()) return glm::vec3(0);
    const int parent = skeleton_.Joints()[static_cast<std::size_t>(joint)].parent;
    if (parent < 0) return skeleton_.Head(joint) + rootOffset;
    return Position(parent) + Rotation(parent) * skeleton_.LocalOffset(joint);
}

glm::quat ClipKeyer::Pose::Rotation(int joint) const {
    glm::quat q(1, 0, 0, 0);
    // Each ancestor goes on the left, so the root's rotation is applied last. A parent of -1 skips
    // the loop and gives identity, which Reach uses for a limb without a parent.
    for (int j = joint; j >= 0 && j < skeleton_.Count();
         j = skeleton_.Joints()[static_cast<std::size_t>(j)].parent)
        q = rotations[static_cast<std::size_t>(j)] * q;
    return q;
}

void ClipKeyer::Pose::Reach(const std::string& upper, const std::string& lower, const std::string& end,
                            glm::vec3 target, float bend, bool level) {
    const int u = skeleton_.Find(upper), l = skeleton_.Find(lower), e = skeleton_.Find(end);
    if (u < 0 || l < 0 || e < 0) return;
    const int parent = skeleton_.Joints()[static_cast<std::size_t>(u)].parent;
    const glm::quat above = Rotation(parent);
    // Everything in the frame of the upper joint's parent, where the rest pose is unrotated.
    const glm::vec3 t = glm::inverse(above) * (target - Position(u));
    const glm::vec3 a = skeleton_.LocalOffset(l), b = skeleton_.LocalOffset(e);
    auto knee = [](float angle) { return glm::angleAxis(angle, glm::vec3(1, 0, 0)); };
    // The limb is straight at `straight`; bending from there only shortens it, so halve the interval.
    const float straight = std::atan2(a.z, a.y) - std::atan2(b.z, b.y);
    // The reach lies between the difference and the sum of the bone lengths. The small margin
    // keeps the target length off both extremes, where the limb is fully folded or straight.
    const float want = std::clamp(glm::length(t), std::abs(glm::length(a) - glm::length(b)) + 1e-4f,
                                  glm::length(a) + glm::length(b) - 1e-4f);
    float lo = 0, hi = glm::radians(170.0f);
    // A reach still too long needs more bend and raises lo; otherwise hi comes down. Forty
    // halvings of 170 degrees go beyond float precision.
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        const float reach = glm::length(a + knee(straight + std::copysign(mid, bend)) * b);
        (reach > want ? lo : hi) = mid;
    }
    const glm::quat lowerTurn = knee(straight + std::copysign(0.5f * (lo + hi), bend));
    const glm::vec3 limb = a + lowerTurn * b;
    // Both rotations are overwritten, so earlier turns of the upper and lower joints are lost.
    rotations[static_cast<std::size_t>(u)] = Arc(glm::normalize(limb), glm::normalize(t));
    rotations[static_cast<std::size_t>(l)] = lowerTurn;
    // The end joint's local rotation cancels everything above it, so its model-space rotation
    // becomes identity.
    if (level)
        rotations[static_cast<std::size_t>(e)] =
            glm::inverse(above * rotations[static_cast<std::size_t>(u)] * lowerTurn);
}

AnimationClip ClipKeyer::Key(const std::string& name, float seconds, int keys, const PoseFunction& pose,
                             bool loops) const {
    AnimationClip clip;
    clip.name = name;
    // Two keys at least, since the times and phases divide by keys - 1.
    keys = std::max(keys, 2);
    std::vector<Pose> poses;
    for (int k = 0; k < keys; ++k) {
        // With 7 looping keys the phases are 0, 1/6 to 5/6, then 0 again, while the times still
        // run on to the full length.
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
            // In a full spin with 7 keys, the sixth has w = -0.866 at 300 degrees and the last is
            // identity; negating the last gives w = -1 and a step of 60 degrees onwards.
            if (!track.keys.empty() && glm::dot(track.keys.back(), q) < 0) q = -q;
            // The absolute value makes both identity and its negation count as unmoved.
            moves = moves || std::abs(q.w) < 1.0f - 1e-7f;
            track.keys.push_back(q);
        }
        if (moves) clip.rotations.push_back(std::move(track));
    }
    bool rootMoves = false;
    TranslationTrack root{0, {}};
    for (auto& p : poses) {
        rootMoves = rootMoves || glm::length(p.rootOffset) > 0;
        // Keys hold the root's whole local translation and not just the offset, because an
        // animated translation replaces the node's own.
        root.keys.push_back(skeleton_.LocalOffset(0) + p.rootOffset);
    }
    if (rootMoves && !skeleton_.Empty()) clip.translations.push_back(std::move(root));
    return clip;
}

}  // namespace ib::models
