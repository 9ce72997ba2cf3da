#pragma once
// A node's local pose: translation, rotation and scale, composed as T × R × S (a model's nodes and
// the poses animation clips write).

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Math.h"

namespace ib {

struct NodePose {
    Vec3 translation{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};

    Mat4 Matrix() const {
        return glm::scale(glm::translate(Mat4(1), translation) * glm::mat4_cast(rotation), scale);
    }
    bool operator==(const NodePose&) const = default;
};

}  // namespace ib
