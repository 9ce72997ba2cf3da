#pragma once
// Writes entity trees back to the scene file format that SceneParser reads (for tools and tests).

#include <string>
#include <vector>

namespace ib {

class Entity;

class SceneWriter {
public:
    /// The scene file text for `roots` and their subtrees: every registered field of every
    /// registered component; references as entity paths. Components of unregistered types are left out.
    static std::string Write(const std::vector<Entity*>& roots);
};

}  // namespace ib
