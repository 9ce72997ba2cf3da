/*
 * Samples animation channels at chosen times and checks the values and the node poses they
 * produce. One test feeds single channels to SampleChannel, covering the interpolation modes and
 * the times outside the keys; the others run whole clips through Sample, which turns clip time
 * into key time and writes into a pose list supplied by the caller. Clips are built in memory by
 * small helpers, so no asset files are needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ClipSampler.h"

namespace ib {
namespace {

using Interp = AnimationClip::Interpolation;
using Path = AnimationClip::Path;

// Nothing checks that the lists match: callers give ascending times and one value per key, or
// three per key for a cubic spline.
AnimationClip::Channel Channel(Path path, Interp interp, std::vector<float> times, std::vector<Vec4> values,
                               int node = 0) {
    AnimationClip::Channel c;
    c.node = node;
    c.path = path;
    c.interpolation = interp;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

// Channel values are plain four-component vectors, so a rotation is stored in the order x, y, z,
// w.
Vec4 Rotation(float degrees) {
    const Quat q = Math::AngleAxis(degrees, Axis::Up);
    return {q.x, q.y, q.z, q.w};
}

struct Case {
    const char* name;
    AnimationClip::Channel channel;
    float time;
    Vec4 expected;
};

TEST(ClipSamplerTest, ChannelsInterpolateAsTheirKeysSay) {
    // The key times 1, 2 and 4 are unevenly spaced on purpose. Time 3 is halfway through the
    // second span, so y is 2; an index-based blend that assumed equal spans would miss it.
    const auto move = [](Interp i) {
        return Channel(Path::Translation, i, {1, 2, 4}, {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 4, 0, 0}});
    };
    // A cubic key takes three values: incoming tangent, value, outgoing tangent. The six vectors
    // in the last case are therefore two keys, whose values are the second and the fifth. At 0.25
    // the curve gives 3 / 16 - 2 / 64 = 0.15625.
    const Case cases[] = {
        {"linear halfway", move(Interp::Linear), 1.5f, {1, 0, 0, 0}},
        {"linear in the second span", move(Interp::Linear), 3, {2, 2, 0, 0}},
        {"on a key", move(Interp::Linear), 2, {2, 0, 0, 0}},
        {"before the first key holds it", move(Interp::Linear), 0, {0, 0, 0, 0}},
        {"after the last key holds it", move(Interp::Linear), 9, {2, 4, 0, 0}},
        {"step holds the earlier key", move(Interp::Step), 1.99f, {0, 0, 0, 0}},
        {"step takes a key on its time", move(Interp::Step), 2, {2, 0, 0, 0}},
        {"one key is constant",
         Channel(Path::Scale, Interp::Linear, {0.5f}, {{3, 3, 3, 0}}),
         7,
         {3, 3, 3, 0}},
        {"slerp halfway", Channel(Path::Rotation, Interp::Linear, {0, 1}, {Rotation(0), Rotation(90)}), 0.5f,
         Rotation(45)},
        // q and -q are the same turn: the shorter way from 0° to 90° given as -q passes 45°, not 225°.
        {"slerp takes the shorter way",
         Channel(Path::Rotation, Interp::Linear, {0, 1}, {Rotation(0), -Rotation(90)}), 0.5f, Rotation(45)},
        {"step rotation", Channel(Path::Rotation, Interp::Step, {0, 1}, {Rotation(10), Rotation(90)}), 0.9f,
         Rotation(10)},
        // Flat tangents: a smooth ease, 0.5 at the midpoint, 0.15625 at a quarter (3t² - 2t³).
        {"cubic spline with flat tangents",
         Channel(Path::Translation, Interp::CubicSpline, {0, 1},
                 {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}),
         0.25f,
         {0.15625f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec4 got = ClipSampler::SampleChannel(c.channel, c.time);
        // Rotations: q and -q are equal turns.
        const float sign = c.channel.path == Path::Rotation && glm::dot(got, c.expected) < 0 ? -1.0f : 1.0f;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(sign * got[k], c.expected[k], 1e-5f) << "component " << k;
        // Blending rotations component by component would shorten them. The unit length is checked
        // separately so that the reason for such a failure is plain.
        if (c.channel.path == Path::Rotation) {
            EXPECT_NEAR(glm::length(got), 1, 1e-5f);
        }
    }
}

TEST(ClipSamplerTest, LoopingWrapsTimeAndOnceHoldsTheEnd) {
    AnimationClip clip;
    clip.duration = 2;
    // x rises by 2 per second, from 0 to 4, so the sampled x shows directly which time the clip
    // was read at.
    clip.channels.push_back(Channel(Path::Translation, Interp::Linear, {0, 2}, {{0, 0, 0, 0}, {4, 0, 0, 0}}));
    std::vector<NodePose> pose(1);
    ClipSampler::Sample(clip, 5, true, pose);  // 5 s into a 2-s loop: 1 s in
    EXPECT_FLOAT_EQ(pose[0].translation.x, 2);
    // Without looping, time 5 is held at the clip's end of 2 s, which gives x = 4.
    ClipSampler::Sample(clip, 5, false, pose);
    EXPECT_FLOAT_EQ(pose[0].translation.x, 4);
    // A plain remainder of -1.5 by 2 stays negative and would hold the first key at x = 0. The
    // expected 1 needs the time brought up to 0.5.
    ClipSampler::Sample(clip, -1.5f, true, pose);  // wraps from below too: 0.5 s in
    EXPECT_FLOAT_EQ(pose[0].translation.x, 1);
}

TEST(ClipSamplerTest, OnlyKeyedNodesChangeAndNodesOutsideThePoseAreSkipped) {
    AnimationClip clip;
    clip.duration = 1;
    clip.channels.push_back(Channel(Path::Scale, Interp::Linear, {0, 1}, {{2, 2, 2, 0}, {4, 4, 4, 0}}, 1));
    // Node 5 does not exist in a pose of two nodes. The channel must be passed over, without
    // writing beyond the list or growing it.
    clip.channels.push_back(
        Channel(Path::Translation, Interp::Linear, {0, 1}, {{9, 9, 9, 0}, {9, 9, 9, 0}}, 5));
    std::vector<NodePose> pose(2);
    pose[0].translation = {1, 2, 3};
    pose[1].translation = {7, 7, 7};
    // The copy is taken after the translations are set, so it shows that node 0 is untouched and
    // that node 1 keeps its translation while its scale is animated.
    const std::vector<NodePose> before = pose;
    ClipSampler::Sample(clip, 0.5f, false, pose);
    EXPECT_EQ(pose[0], before[0]);
    EXPECT_EQ(pose[1].translation, before[1].translation);
    // Halfway between scale 2 and scale 4.
    EXPECT_EQ(pose[1].scale, Vec3(3, 3, 3));
}

}  // namespace
}  // namespace ib
