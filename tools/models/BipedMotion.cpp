#include "BipedMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace ib::models {

namespace {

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
        pose.Turn("neck", {1.5f * breath, 0, 0});
        pose.Turn("upper_arm_l", {sway * breath, 0, -1.5f * breath});
        pose.Turn("upper_arm_r", {sway * breath, 0, 1.5f * breath});
        pose.MoveRoot({0, 0.006f * breath, 0});
    });
}

AnimationClip BipedMotion::Walk(const ClipKeyer& keyer, const std::string& name, float seconds, float stride,
                                float armSwing) {
    return keyer.Key(name, seconds, 17, [stride, armSwing](float p, ClipKeyer::Pose& pose) {
        for (float side : {1.0f, -1.0f}) {
            const std::string s = side > 0 ? "_l" : "_r";
            float leg = Wave(p, side > 0 ? 0.0f : 0.5f);
            float lift = std::max(0.0f, Wave(p, side > 0 ? 0.75f : 0.25f));
            pose.Turn("thigh" + s, {-stride * leg - 10.0f * lift, 0, 0});
            pose.Turn("shin" + s, {40.0f * lift, 0, 0});
            pose.Turn("foot" + s, {-10.0f * lift, 0, 0});
            pose.Turn("upper_arm" + s, {armSwing * leg, 0, 0});
            pose.Turn("forearm" + s, {-0.5f * armSwing * std::max(0.0f, -leg), 0, 0});
        }
        pose.Turn("hips", {0, 6.0f * Wave(p), 0});
        pose.Turn("chest", {0, -8.0f * Wave(p), 0});
        pose.MoveRoot({0, 0.025f * Wave(2 * p, 0.25f), 0});
    });
}

AnimationClip BipedMotion::Recoil(const ClipKeyer& keyer) {
    return keyer.Key(
        "shoot", 0.3f, 7,
        [](float p, ClipKeyer::Pose& pose) {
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

}  // namespace ib::models
