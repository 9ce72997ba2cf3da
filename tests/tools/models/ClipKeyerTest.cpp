#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BodyPlan.h"
#include "ClipKeyer.h"

using namespace ib::models;

namespace {

Skeleton Arm() {
    Skeleton s;
    int root = s.Add("hips", -1, {0, 1, 0});
    int upper = s.Add("upper_arm_l", root, {0.3f, 1.4f, 0});
    s.Add("forearm_l", upper, {0.3f, 1.1f, 0});
    return s;
}

// The upper arm swings 45 degrees each way; the extra full turn after 0.4 is the same rotation
// from the other quaternion hemisphere, which the keys must not follow.
void Swing(float phase, ClipKeyer::Pose& pose) {
    float wave = std::sin(2 * std::numbers::pi_v<float> * phase);
    pose.Turn("upper_arm_l", {45.0f * wave + (phase > 0.4f ? 360.0f : 0.0f), 0, 0});
    pose.Turn("no_such_joint", {90, 0, 0});
    pose.MoveRoot({0, 0.1f * wave, 0});
}

TEST(ClipKeyerTest, LoopingClipEndsWhereItStartsWithTracksOnlyForMovingJoints) {
    Skeleton arm = Arm();
    AnimationClip clip = ClipKeyer(arm).Key("swing", 2.0f, 9, Swing);
    ASSERT_EQ(clip.times.size(), 9u);
    EXPECT_FLOAT_EQ(clip.times.front(), 0.0f);
    EXPECT_FLOAT_EQ(clip.times.back(), 2.0f);
    ASSERT_EQ(clip.rotations.size(), 1u);  // the forearm never turns, the unknown name is ignored
    const auto& keys = clip.rotations[0].keys;
    EXPECT_EQ(clip.rotations[0].joint, 1);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(glm::length(keys[k]), 1.0f, 1e-5f);
        if (k > 0) {
            EXPECT_GT(glm::dot(keys[k - 1], keys[k]), 0.9f);  // interpolation takes the short way
        }
    }
    EXPECT_NEAR(glm::dot(keys.front(), keys.back()), 1.0f, 1e-5f);
    ASSERT_EQ(clip.translations.size(), 1u);
    EXPECT_EQ(clip.translations[0].joint, 0);
    EXPECT_NEAR(clip.translations[0].keys.front().y, 1.0f, 1e-6f);  // the rest offset is kept
    EXPECT_NEAR(clip.translations[0].keys.back().y, 1.0f, 1e-6f);
    EXPECT_NEAR(clip.translations[0].keys[2].y, 1.1f, 1e-6f);
}

TEST(ClipKeyerTest, ClipThatPlaysOnceEndsOnTheLastPose) {
    Skeleton arm = Arm();
    AnimationClip clip = ClipKeyer(arm).Key(
        "raise", 1.0f, 5,
        [](float p, ClipKeyer::Pose& pose) {
            pose.Turn("forearm_l", {-90.0f * p, 0, 0});
        },
        false);
    ASSERT_EQ(clip.rotations.size(), 1u);
    glm::quat last = clip.rotations[0].keys.back();
    EXPECT_NEAR(glm::degrees(glm::angle(last)), 90.0f, 1e-3f);
    EXPECT_TRUE(clip.translations.empty());
}

}  // namespace
