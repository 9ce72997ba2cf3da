#pragma once
// Machined shapes — robots, guns, props: bevelled boxes, cylinders, lathes and extrusions, each
// flat-shaded (every triangle has its own face normal) and carried rigidly by one joint.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "Mesh.h"
#include "SdfSculpt.h"

namespace ib::models {

class HardSurface {
public:
    // A box of half extents `half` whose edges are cut at 45 degrees by `bevel`.
    void Box(glm::vec3 centre, glm::vec3 half, float bevel, int colour, int joint = 0,
             glm::quat rotation = {1, 0, 0, 0});
    // A cylinder from `from` to `to`; a bevel chamfers both rims.
    void Cylinder(glm::vec3 from, glm::vec3 to, float radius, int segments, float bevel, int colour,
                  int joint = 0);
    // The profile (radius, height) turned around the axis from `base`; a closed solid when the
    // profile starts and ends on the axis.
    void Lathe(const std::vector<glm::vec2>& profile, glm::vec3 base, glm::vec3 axis, int segments,
               int colour, int joint = 0);
    // A flat outline (any simple polygon in the x-y plane) pushed `depth` along z, centred, then placed.
    void Extrude(const std::vector<glm::vec2>& outline, float depth, glm::vec3 centre, glm::quat rotation,
                 int colour, int joint = 0);

    // The parts as one mesh, coloured from the palette, each vertex carried by its part's joint.
    Mesh Build(const Palette& palette) const;

private:
    struct Part {
        std::vector<glm::vec3> triangles;  // three corners per triangle
        int colour;
        int joint;
    };
    void AddPart(std::vector<glm::vec3> triangles, int colour, int joint);
    std::vector<Part> parts_;
};

}  // namespace ib::models
