#pragma once
// An organic shape: brushes applied in order, each joined to what came before it by a smooth union
// or carved from it by a smooth subtraction. Colour follows the same blend, so a seam between two
// brushes shades from one colour to the other.

#include <glm/glm.hpp>
#include <vector>

#include "SdfBrush.h"

namespace ib::models {

using Palette = std::vector<glm::vec4>;

class SdfSculpt {
public:
    SdfBrush& Add(const SdfBrush& brush);
    // Colours what lies within it without changing the shape (eyes, a face, a chest patch).
    SdfBrush& Paint(const SdfBrush& brush);

    float Distance(glm::vec3 p) const;
    // The surface colour near p; slots outside the palette read as magenta, so a recipe mistake shows.
    glm::vec4 Colour(glm::vec3 p, const Palette& palette) const;
    glm::vec3 Normal(glm::vec3 p) const;
    // Distance from p to the nearest brush the joint carries (a large number when it carries none).
    float JointDistance(glm::vec3 p, int joint) const;
    int JointCount() const;
    // A box that holds the whole shape.
    void Bounds(glm::vec3& lo, glm::vec3& hi) const;
    bool Empty() const { return brushes_.empty(); }

private:
    struct Step {
        SdfBrush brush;
        bool paintOnly;
    };
    std::vector<Step> brushes_;
};

}  // namespace ib::models
