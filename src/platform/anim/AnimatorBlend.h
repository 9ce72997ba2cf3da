#pragma once
// A state's 2D blend: motions placed on a plane spanned by two float parameters (say `turn` across
// and `forward` up), each weighted by how close the parameters are to it. Weights follow gradient
// bands: a motion's weight falls from 1 at its own point to 0 at each of its neighbours along the
// line to them, and the weights are normalised to sum to 1. A point on a motion weighs it alone; half
// way between two motions weighs each a half; beyond the outermost motions the nearest keep it all.

#include <span>
#include <string>
#include <vector>

namespace ib {

/// One motion of a blend: the clip it plays, where it sits, and the travel it gives at full weight.
struct AnimatorMotion {
    std::string clip;
    std::string pose;       // the procedural pose drawn where the model lacks the clip
    float x = 0, y = 0;     // its point on the blend plane
    float length = 0;       // its own cycle [seconds]; 0: the state's length (motions in step)
    float travelSpeed = 0;  // metres per second forward at full weight (< 0: back)
    float travelSide = 0;   // metres per second to the right at full weight (< 0: left)
};

class AnimatorBlend {
public:
    int x = -1, y = -1;  // float parameters (indices into AnimatorController::parameters)
    std::vector<AnimatorMotion> motions;

    bool empty() const { return motions.empty(); }
    /// The weight of each motion at the parameter point (px, py) into `out` (one per motion; extra
    /// entries are left alone, missing ones skipped). The weights are >= 0 and sum to 1.
    void Weights(float px, float py, std::span<float> out) const;
};

}  // namespace ib
