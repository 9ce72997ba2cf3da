#include "Gait.h"

#include <cmath>
#include <numbers>

namespace ib::models {

glm::vec3 Gait::EndOffset(const Step& step, float phase) {
    const float u = phase - std::floor(phase);
    const float sweep = step.stride * step.stance;  // how far a planted end slides back under the body
    float along = 0, up = 0;
    if (u < step.stance) {
        along = sweep * (0.5f - u / step.stance);
    } else {
        // Leaves and lands moving back as fast as when planted, so the foot is still on the ground
        // at both ends of the swing (a Hermite curve with those speeds as its tangents).
        const float q = (u - step.stance) / (1 - step.stance);
        const float q2 = q * q, q3 = q2 * q;
        const float tangent = -step.stride * (1 - step.stance);
        along = (2 * q3 - 3 * q2 + 1) * -0.5f * sweep + (q3 - 2 * q2 + q) * tangent +
                (-2 * q3 + 3 * q2) * 0.5f * sweep + (q3 - q2) * tangent;
        up = step.lift * std::sin(std::numbers::pi_v<float> * q);
    }
    return {step.direction.x * along, up, step.direction.y * along};
}

AnimationClip Gait::Key(const ClipKeyer& keyer, const Skeleton& skeleton, const std::string& name,
                        float seconds, int keys, const std::vector<Limb>& limbs, const Step& step,
                        const ClipKeyer::PoseFunction& body) {
    return keyer.Key(name, seconds, keys, [&](float p, ClipKeyer::Pose& pose) {
        if (body) body(p, pose);
        const float bob = step.bob * std::sin(4 * std::numbers::pi_v<float> * p);
        pose.MoveRoot({0, -step.crouch + bob, 0});
        for (const Limb& limb : limbs) {
            const glm::vec3 rest = skeleton.HeadOf(limb.end);
            pose.Reach(limb.upper, limb.lower, limb.end, rest + EndOffset(step, p - limb.offset), limb.bend,
                       true);
        }
    });
}

std::vector<Gait::Limb> Gait::BipedLegs() {
    return {{"thigh_l", "shin_l", "foot_l", 0.0f, 1}, {"thigh_r", "shin_r", "foot_r", 0.5f, 1}};
}

}  // namespace ib::models
