#pragma once
// Samples an animation clip into node poses: linear keys interpolate (rotations by the shorter
// slerp), step keys hold until the next key, cubic-spline keys follow their tangents. Times before
// the first key hold the first value, after the last the last; a looping clip wraps time into
// [0, duration). No allocation: the caller owns the pose vector.

#include <span>

#include "platform/render/AnimationClip.h"
#include "platform/render/NodePose.h"

namespace ib {

class ClipSampler {
public:
    /// Writes every channel of `clip` at `time` [seconds] into `pose` (indexed by node); nodes the
    /// clip does not key keep what `pose` holds (usually the rest pose). Channels whose node is
    /// outside `pose` are skipped.
    static void Sample(const AnimationClip& clip, float time, bool loop, std::span<NodePose> pose);
    /// One channel's value at `time` (already wrapped) as Vec4 (rotations normalised, xyzw).
    static Vec4 SampleChannel(const AnimationClip::Channel& channel, float time);
};

}  // namespace ib
