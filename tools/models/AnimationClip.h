#pragma once
// A keyed clip: every track shares the clip's key times; rotations are unit quaternions, the root's
// translation is its full local position (rest offset included).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace ib::models {

struct RotationTrack {
    int joint = 0;
    std::vector<glm::quat> keys;
};

struct TranslationTrack {
    int joint = 0;
    std::vector<glm::vec3> keys;
};

struct AnimationClip {
    std::string name;
    std::vector<float> times;
    std::vector<RotationTrack> rotations;
    std::vector<TranslationTrack> translations;
};

}  // namespace ib::models
