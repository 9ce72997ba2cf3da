#pragma once
// Keys a clip from a pose function: the pose is asked for at evenly spaced times over one cycle,
// and the last key repeats the first so a looping clip joins without a jump.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "AnimationClip.h"
#include "Skeleton.h"

namespace ib::models {

class ClipKeyer {
public:
    // A pose relative to the rest pose: a rotation per joint and an offset of the root.
    class Pose {
    public:
        explicit Pose(const Skeleton& skeleton);
        // Turns the named joint by Euler angles in degrees (pitch about x, yaw about y, roll about z),
        // on top of what it already has; an unknown name does nothing.
        void Turn(const std::string& joint, glm::vec3 degrees);
        void MoveRoot(glm::vec3 offset) { rootOffset += offset; }
        // Where the joint's head is with the pose so far, in model space (the origin for an unknown joint).
        glm::vec3 Position(int joint) const;
        // The joint's rotation with the pose so far, in model space (identity for an unknown joint).
        glm::quat Rotation(int joint) const;
        // Bends a two-bone limb (upper, lower, end joints) so the end joint's head reaches `target`
        // (model space), as near as the limb's length allows: the lower joint bends about its own x
        // axis, forwards for `bend` > 0 (knees) and backwards for < 0 (an ape's elbows), and the upper
        // joint aims the whole limb. With `level`, the end joint is turned back to the model's axes
        // (a flat foot). Unknown joints do nothing.
        void Reach(const std::string& upper, const std::string& lower, const std::string& end,
                   glm::vec3 target, float bend, bool level);

        std::vector<glm::quat> rotations;
        glm::vec3 rootOffset{0};

    private:
        const Skeleton& skeleton_;
    };
    using PoseFunction = std::function<void(float phase, Pose& pose)>;

    explicit ClipKeyer(const Skeleton& skeleton) : skeleton_(skeleton) {}
    // `keys` keys over `seconds`; the phase passed to the function runs from 0 to 1. A looping clip's
    // last key repeats its first; a clip that plays once ends on the pose at phase 1.
    AnimationClip Key(const std::string& name, float seconds, int keys, const PoseFunction& pose,
                      bool loops = true) const;

private:
    const Skeleton& skeleton_;
};

}  // namespace ib::models
