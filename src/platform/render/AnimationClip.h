#pragma once
// One animation of a model: channels that key a node's translation, rotation or scale over time.
// Values are stored as Vec4 (xyz for translation and scale, quaternion xyzw for rotation); a
// cubic-spline channel stores three values per key (in-tangent, value, out-tangent).

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace ib {

class AnimationClip {
public:
    enum class Path { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step, CubicSpline };

    struct Channel {
        /// Node index into the model (in range, checked on load).
        int node = 0;
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        /// Key times [seconds], non-decreasing, at least one.
        std::vector<float> times;
        /// One value per key (three for cubic spline).
        std::vector<Vec4> values;
    };

    std::string name;
    /// The last key time of any channel [seconds].
    float duration = 0;
    std::vector<Channel> channels;
};

}  // namespace ib
