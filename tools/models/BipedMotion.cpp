/*
 * Describes each clip as a function of its phase p, which runs from 0 to 1, and hands that
 * function to a keyer along with the clip's name and length. Inside it, one or two curves of p
 * scale fixed angles in degrees, so the joints of a pose move together, and the root is shifted to
 * match. Walk goes through Gait::Key, which looks after the legs, and adds only the trunk and
 * arms. Clips that play once pass false as the last argument. Nothing is kept between calls.
 */
#include "BipedMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace ib::models {

namespace {

// One full sine cycle per unit of phase, so a clip's two ends match and it can loop; offset is a
// share of the cycle, and 0.25 starts it at its peak of 1.
float Wave(float phase, float offset = 0) {
    return std::sin(2.0f * std::numbers::pi_v<float> * (phase + offset));
}
// 0 at the start and the end of a clip, 1 in its middle.
float Bump(float phase) {
    return std::sin(std::numbers::pi_v<float> * phase);
}

}  // namespace

AnimationClip BipedMotion::Idle(const ClipKeyer& keyer, float sway) {
    return keyer.Key("idle", 3.0f, 13, [sway](float p, ClipKeyer::Pose& pose) {
        float breath = Wave(p);
        pose.Turn("chest", {-2.0f * breath, 0, 0});
        // Gives back 1.5 of the chest's 2 degrees, so the head stays nearly level.
        pose.Turn("neck", {1.5f * breath, 0, 0});
        pose.Turn("upper_arm_l", {sway * breath, 0, -1.5f * breath});
        pose.Turn("upper_arm_r", {sway * breath, 0, 1.5f * breath});
        pose.MoveRoot({0, 0.006f * breath, 0});
    });
}

AnimationClip BipedMotion::Walk(const ClipKeyer& keyer, const Skeleton& skeleton, const std::string& name,
                                float seconds, const Gait::Step& step, float armSwing) {
    // Arms swing only with travel along the body; sideways the trunk leans into the step instead.
    const float along = step.direction.y, across = step.direction.x;
    // A hand held out in front (a gun arm, a rifle) stays on its aim instead of swinging.
    const bool holdsRight = skeleton.HeadOf("hand_r").z > skeleton.HeadOf("forearm_r").z + 0.05f;
    return Gait::Key(
        keyer, skeleton, name, seconds, 25, Gait::BipedLegs(), step,
        [along, across, armSwing, holdsRight](float p, ClipKeyer::Pose& pose) {
            for (float side : {1.0f, -1.0f}) {
                // For a Gunner 1.8 tall the hand is 0.18 * 1.8 = 0.32 ahead of the elbow, over the
                // 0.05 limit, so this arm is left alone; a Biped has both at 0 and swings.
                if (side < 0 && holdsRight) continue;
                const std::string s = side > 0 ? "_l" : "_r";
                // The left foot plants at 0: the left arm then reaches back, the right forwards.
                float arm = Wave(p, side > 0 ? 0.25f : 0.75f) * along;
                pose.Turn("upper_arm" + s, {-armSwing * arm, 0, 0});
                // The elbow keeps 8 degrees of bend and adds more in one half of the swing only:
                // with armSwing 20 and along 1, the left goes from -20 at phase 0 to -8 at 0.5.
                pose.Turn("forearm" + s, {-0.6f * armSwing * std::max(0.0f, arm) - 8.0f, 0, 0});
            }
            pose.Turn("hips", {0, 5.0f * Wave(p, 0.25f) * along, 4.0f * Wave(p, 0.25f) * across});
            pose.Turn("spine", {6.0f * std::abs(along), 0, 0});
            // Turns against the hips: 7 degrees back on their 5 when going along, and an equal 4
            // when going across, which keeps the upper body from rolling with them.
            pose.Turn("chest", {0, -7.0f * Wave(p, 0.25f) * along, -4.0f * Wave(p, 0.25f) * across});
        });
}

AnimationClip BipedMotion::Recoil(const ClipKeyer& keyer) {
    return keyer.Key(
        "shoot", 0.3f, 7,
        [](float p, ClipKeyer::Pose& pose) {
            // Rises to 1 in the first fifth of the clip (0.06 s), then falls evenly to 0 at the
            // end; at p = 0.6 it is 0.5.
            float kick = p < 0.2f ? p / 0.2f : std::max(0.0f, 1.0f - (p - 0.2f) / 0.8f);
            pose.Turn("chest", {4.0f * kick, 0, 0});
            pose.Turn("upper_arm_r", {6.0f * kick, 0, 0});
            pose.Turn("upper_arm_l", {6.0f * kick, 0, 0});
            pose.Turn("neck", {-3.0f * kick, 0, 0});
        },
        false);
}

AnimationClip BipedMotion::Hit(const ClipKeyer& keyer) {
    return keyer.Key(
        "hit", 0.5f, 9,
        [](float p, ClipKeyer::Pose& pose) {
            // The second factor moves the peak ahead of the middle and lowers it to about 0.58
            // near p = 0.35, so the neck's 18 degrees come to roughly 10.
            float jolt = Bump(p) * (1.0f - p);
            pose.Turn("spine", {14.0f * jolt, 0, 0});
            pose.Turn("chest", {10.0f * jolt, 0, 0});
            pose.Turn("neck", {18.0f * jolt, 0, 0});
            pose.Turn("upper_arm_l", {-25.0f * jolt, 0, -15.0f * jolt});
            pose.Turn("upper_arm_r", {-25.0f * jolt, 0, 15.0f * jolt});
            pose.MoveRoot({0, 0, -0.08f * jolt});
        },
        false);
}

AnimationClip BipedMotion::Death(const ClipKeyer& keyer) {
    // The fall is eased and over before the clip ends, so it lands and stays.
    return keyer.Key(
        "death", 1.2f, 13,
        [](float p, ClipKeyer::Pose& pose) {
            // Reaches 1 at p = 1 / 1.3, about 0.92 s in, and the clamp holds it there.
            float fall = std::clamp(p * 1.3f, 0.0f, 1.0f);
            fall = fall * fall * (3 - 2 * fall);
            pose.Turn("hips", {-80.0f * fall, 0, 0});
            pose.Turn("thigh_l", {-20.0f * fall, 0, 0});
            pose.Turn("thigh_r", {-35.0f * fall, 0, 0});
            pose.Turn("shin_l", {50.0f * fall, 0, 0});
            pose.Turn("shin_r", {30.0f * fall, 0, 0});
            pose.Turn("upper_arm_l", {-40.0f * fall, 0, -50.0f * fall});
            pose.Turn("upper_arm_r", {-30.0f * fall, 0, 60.0f * fall});
            pose.Turn("neck", {20.0f * fall, 0, 0});
            pose.MoveRoot({0, -0.35f * fall, -0.3f * fall});
        },
        false);
}

AnimationClip BipedMotion::DeathForward(const ClipKeyer& keyer) {
    return keyer.Key(
        "death_forward", 1.3f, 14,
        [](float p, ClipKeyer::Pose& pose) {
            // Onto the knees first, then the trunk tips over them.
            float knees = std::clamp(p * 2.2f, 0.0f, 1.0f);
            knees = knees * knees * (3 - 2 * knees);
            // Starts at p = 0.3, before the knees finish at about 0.45, so the two movements
            // blend; it is complete at about 0.86.
            float tip = std::clamp((p - 0.3f) * 1.8f, 0.0f, 1.0f);
            tip = tip * tip * (3 - 2 * tip);
            pose.Turn("hips", {75.0f * tip, 0, 0});
            for (const std::string s : {"_l", "_r"}) {
                pose.Turn("thigh" + s, {-80.0f * knees + 60.0f * tip, 0, 0});
                pose.Turn("shin" + s, {95.0f * knees - 20.0f * tip, 0, 0});
            }
            pose.Turn("upper_arm_l", {-60.0f * tip, 0, -20.0f * tip});
            pose.Turn("upper_arm_r", {-70.0f * tip, 0, 25.0f * tip});
            pose.Turn("neck", {-25.0f * tip, 0, 10.0f * tip});
            pose.MoveRoot({0, -0.38f * knees - 0.12f * tip, 0.15f * tip});
        },
        false);
}

AnimationClip BipedMotion::Rage(const ClipKeyer& keyer) {
    return keyer.Key(
        "rage", 1.0f, 21,
        [](float p, ClipKeyer::Pose& pose) {
            // Ramps up over the first fifth and down over the last, and stays at 1 between,
            // because min takes the nearer end.
            float up = std::clamp(std::min(p / 0.2f, (1.0f - p) / 0.2f), 0.0f, 1.0f);
            up = up * up * (3 - 2 * up);
            // Scaled by up so that the shaking fades out with the pose.
            float shake = Wave(p * 6.0f) * up;
            pose.Turn("spine", {-10.0f * up, 0, 0});
            pose.Turn("chest", {-12.0f * up, 4.0f * shake, 0});
            pose.Turn("neck", {-20.0f * up, 0, 0});
            for (float side : {1.0f, -1.0f}) {
                const std::string s = side > 0 ? "_l" : "_r";
                // Only the turn about z changes sign with the side, which mirrors the arms: -100
                // degrees on the left, +100 on the right.
                pose.Turn("upper_arm" + s, {-20.0f * up, 0, side * (-100.0f * up + 6.0f * shake)});
                pose.Turn("forearm" + s, {-110.0f * up, 0, 0});
                pose.Turn("thigh" + s, {-12.0f * up, 0, side * 8.0f * up});
                pose.Turn("shin" + s, {22.0f * up, 0, 0});
            }
            pose.MoveRoot({0, -0.08f * up, 0});
        },
        false);
}

AnimationClip BipedMotion::Transform(const ClipKeyer& keyer) {
    return keyer.Key(
        "transform", 1.2f, 25,
        [](float p, ClipKeyer::Pose& pose) {
            // Deepest at p of about 0.43 and back to 0 at about 0.87, after which the clamp keeps
            // the body upright.
            float fold = Bump(std::clamp(p * 1.15f, 0.0f, 1.0f));
            fold = fold * fold * (3 - 2 * fold);
            // Squared for a soft start and stop; the hips reach 180 degrees at p = 0.5 and turn
            // back the same way.
            float spin = Bump(p) * Bump(p);
            pose.Turn("hips", {35.0f * fold, 180.0f * spin, 0});
            pose.Turn("spine", {20.0f * fold, 0, 0});
            pose.Turn("chest", {15.0f * fold, 0, 0});
            pose.Turn("neck", {20.0f * fold, 0, 0});
            for (float side : {1.0f, -1.0f}) {
                const std::string s = side > 0 ? "_l" : "_r";
                pose.Turn("upper_arm" + s, {-50.0f * fold, 0, -side * 20.0f * fold});
                pose.Turn("forearm" + s, {-100.0f * fold, 0, 0});
                pose.Turn("thigh" + s, {-95.0f * fold, 0, 0});
                pose.Turn("shin" + s, {110.0f * fold, 0, 0});
                pose.Turn("foot" + s, {-20.0f * fold, 0, 0});
            }
            pose.MoveRoot({0, -0.45f * fold, 0});
        },
        false);
}

}  // namespace ib::models
