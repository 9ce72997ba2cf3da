#pragma once
// A character's bones in its rest pose: each joint sits at its head, unrotated, under its parent.

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace ib::models {

struct Joint {
    std::string name;
    int parent = -1;    // -1 for the root
    glm::vec3 head{0};  // rest position in model space
};

class Skeleton {
public:
    int Add(const std::string& name, int parent, glm::vec3 head);
    // The joint's index, or -1 when there is none of that name.
    int Find(const std::string& name) const;
    // The joint's rest position; the origin for an index out of range.
    glm::vec3 Head(int joint) const;
    // The named joint's rest position; the origin when there is none of that name.
    glm::vec3 HeadOf(const std::string& name) const { return Head(Find(name)); }
    // The joint's rest position relative to its parent's.
    glm::vec3 LocalOffset(int joint) const;
    const std::vector<Joint>& Joints() const { return joints_; }
    int Count() const { return static_cast<int>(joints_.size()); }
    bool Empty() const { return joints_.empty(); }

private:
    std::vector<Joint> joints_;
};

}  // namespace ib::models
