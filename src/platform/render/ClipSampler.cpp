/*
 * Evaluates the channels of a clip at one time and writes the results into the matching node
 * poses. Sample wraps the time once, then SampleChannel finds the surrounding keys and blends them
 * for each channel. Nothing is remembered between calls, so time may jump in either direction. If
 * two channels key the same node and path, the later one wins.
 */
#include "platform/render/ClipSampler.h"

#include <algorithm>

namespace ib {
namespace {
// The quaternion constructor takes w first, while the stored vector has it last.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 ToVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

Vec4 Normalised(const AnimationClip::Channel& channel, Vec4 v) {
    if (channel.path != AnimationClip::Path::Rotation) return v;
    const float len = glm::length(v);
    // A zero quaternion becomes the identity instead of being divided by zero.
    return len > 0 ? v / len : Vec4(0, 0, 0, 1);
}
}  // namespace

Vec4 ClipSampler::SampleChannel(const AnimationClip::Channel& channel, float time) {
    const auto& times = channel.times;
    const bool cubic = channel.interpolation == AnimationClip::Interpolation::CubicSpline;
    const size_t perKey = cubic ? 3 : 1;
    // Only complete keys count: 4 times with 9 cubic values give 3 keys, so lookups stay inside
    // both arrays.
    const size_t keys = std::min(times.size(), channel.values.size() / perKey);
    // A channel without keys yields the neutral value: scale 1, no translation, or the identity
    // rotation, where the comparison supplies w as 1.
    if (keys == 0)
        return channel.path == AnimationClip::Path::Scale
                   ? Vec4(1, 1, 1, 0)
                   : Vec4(0, 0, 0, channel.path == AnimationClip::Path::Rotation);
    // The offset of 1 skips the in-tangent stored ahead of a cubic key's value.
    auto value = [&](size_t key) { return channel.values[key * perKey + (cubic ? 1 : 0)]; };
    if (time <= times.front() || keys == 1) return Normalised(channel, value(0));
    if (time >= times[keys - 1]) return Normalised(channel, value(keys - 1));
    // The key at or before `time`: times are sorted, so a binary search (no per-frame state).
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.begin() + keys, time) - times.begin());
    // The search finds the first key after the time: with keys at 0, 1 and 2, time 1 gives next 2
    // and key 1. The end cases have already returned, so an ordinary time has a key on both sides.
    const size_t key = next - 1;
    const float span = times[next] - times[key];
    const float t = span > 0 ? (time - times[key]) / span : 0;
    switch (channel.interpolation) {
        case AnimationClip::Interpolation::Step:
            return Normalised(channel, value(key));
        case AnimationClip::Interpolation::Linear:
            if (channel.path == AnimationClip::Path::Rotation)
                return ToVec4(Math::Slerp(ToQuat(value(key)), ToQuat(value(next)), t));
            return value(key) + (value(next) - value(key)) * t;
        case AnimationClip::Interpolation::CubicSpline: {
            // Hermite between the two keys with the stored tangents (scaled by the key span).
            const Vec4 p0 = value(key), m0 = channel.values[key * 3 + 2] * span;
            // The curve leaves through the first key's out-tangent and arrives through the next
            // key's in-tangent. Tangents are per second, and the span converts them to the 0 to 1
            // range of t.
            const Vec4 p1 = value(next), m1 = channel.values[next * 3] * span;
            const float t2 = t * t, t3 = t2 * t;
            // At t 0.5 the weights are 0.5, 0.125, 0.5 and -0.125. Blending by component does not
            // keep a quaternion at unit length, hence the normalising.
            return Normalised(channel, (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 +
                                           (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1);
        }
    }
    return value(key);
}

void ClipSampler::Sample(const AnimationClip& clip, float time, bool loop, std::span<NodePose> pose) {
    // With duration 2, time 5 samples at 1. A zero duration is left unwrapped, as there is no
    // range to wrap into.
    if (loop && clip.duration > 0) time = Math::Repeat(time, clip.duration);
    for (const AnimationClip::Channel& channel : clip.channels) {
        if (channel.node < 0 || static_cast<size_t>(channel.node) >= pose.size()) continue;
        const Vec4 v = SampleChannel(channel, time);
        NodePose& p = pose[channel.node];
        switch (channel.path) {
            case AnimationClip::Path::Translation:
                p.translation = Vec3(v);
                break;
            case AnimationClip::Path::Rotation:
                p.rotation = ToQuat(v);
                break;
            case AnimationClip::Path::Scale:
                p.scale = Vec3(v);
                break;
        }
    }
}

}  // namespace ib
