#pragma once
// Compares rotations by where they send the forward and up axes: Math::Angle works through an arc
// cosine in float, too coarse for the small angles these tests tell apart.

#include <algorithm>

#include "platform/math/Math.h"

namespace ib::test {

/// About the angle between two rotations for small angles [radians].
inline float RotationGap(const Quat& a, const Quat& b) {
    return std::max(glm::distance(a * Axis::Forward, b * Axis::Forward),
                    glm::distance(a * Axis::Up, b * Axis::Up));
}

/// Within about 0.006 degrees.
inline bool SameRotation(const Quat& a, const Quat& b) {
    return RotationGap(a, b) < 1e-4f;
}

}  // namespace ib::test
