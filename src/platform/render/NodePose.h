#pragma once
// A node's local pose: translation, rotation and scale, composed as T × R × S (a model's nodes and
// the poses animation clips write).

#include "platform/math/Math.h"

namespace ib {

struct NodePose {
    Vec3 translation{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};

    Mat4 Matrix() const {
        Mat4 m = glm::mat4_cast(rotation);
        m[0] *= scale.x;
        m[1] *= scale.y;
        m[2] *= scale.z;
        m[3] = Vec4(translation, 1);
        return m;
    }
    bool operator==(const NodePose&) const = default;
};

}  // namespace ib
