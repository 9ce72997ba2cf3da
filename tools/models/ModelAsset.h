#pragma once
// Everything one .glb file holds: the parts of the mesh with their materials, and for a character
// its skeleton and clips.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "AnimationClip.h"
#include "Mesh.h"
#include "Skeleton.h"

namespace ib::models {

struct Material {
    std::string name;
    glm::vec4 baseColour{1, 1, 1, 1};  // multiplies the vertex colours
    float metallic = 0;
    float roughness = 0.8f;
    glm::vec3 emissive{0};
};

struct MeshPart {
    Mesh mesh;
    Material material;
};

struct ModelAsset {
    std::string name;
    std::vector<MeshPart> parts;
    Skeleton skeleton;  // empty for props
    std::vector<AnimationClip> clips;
};

}  // namespace ib::models
