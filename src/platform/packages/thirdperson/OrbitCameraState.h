#pragma once
// One named framing of the orbit camera ("Default", "Aiming", "Robot"): how far behind and above
// the target it sits, its shoulder offset, its field of view and how fast it follows.

#include <string>

namespace ib {

struct OrbitCameraState {
    std::string name = "Default";
    /// Behind the pivot along the view [metres, >= 0].
    float distance = 4;
    /// The pivot's height above the target's origin [metres].
    float height = 1.6f;
    /// Sideways offset of the view, positive to the right [metres].
    float rightOffset = 0;
    /// Vertical field of view applied to the Camera on the same entity [degrees, (0, 180)].
    float fov = 60;
    /// How fast the pivot follows the target and the framing blends into this state [1/s, > 0];
    /// each frame closes 1 - e^(-speed·dt) of the gap.
    float smoothFollow = 10;
};

}  // namespace ib
