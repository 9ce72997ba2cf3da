#pragma once
// One signed-distance brush of a sculpt: a shape, how it joins what came before it, the palette
// slot that colours it and the joint that carries it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ib::models {

enum class BrushShape { Sphere, Ellipsoid, Capsule, RoundedBox, Cone, Torus };
enum class BrushBlend { Union, Subtract };

struct SdfBrush {
    BrushShape shape = BrushShape::Sphere;
    BrushBlend blend = BrushBlend::Union;
    glm::vec3 a{0};                  // centre; start of a capsule or cone
    glm::vec3 b{0};                  // end of a capsule or cone
    glm::vec3 size{0};               // ellipsoid radii, box half extents, torus (ring radius, tube radius, -)
    float radius = 0;                // sphere, capsule and cone start radius; box edge rounding
    float radius2 = 0;               // cone end radius
    glm::quat rotation{1, 0, 0, 0};  // ellipsoid, box and torus orientation
    float smooth = 0.02f;            // blend width with what came before
    int colour = 0;                  // palette slot
    int joint = 0;                   // the bone that carries it

    // Signed distance from p to the shape alone (negative inside).
    float Distance(glm::vec3 p) const;
    // A box that holds the shape.
    void Bounds(glm::vec3& lo, glm::vec3& hi) const;

    static SdfBrush Sphere(glm::vec3 centre, float radius);
    static SdfBrush Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::quat rotation = {1, 0, 0, 0});
    static SdfBrush Capsule(glm::vec3 from, glm::vec3 to, float radius);
    static SdfBrush RoundedBox(glm::vec3 centre, glm::vec3 halfSize, float rounding,
                               glm::quat rotation = {1, 0, 0, 0});
    static SdfBrush Cone(glm::vec3 from, glm::vec3 to, float fromRadius, float toRadius);
    static SdfBrush Torus(glm::vec3 centre, float ringRadius, float tubeRadius,
                          glm::quat rotation = {1, 0, 0, 0});

    // Chained setters for recipes.
    SdfBrush& Colour(int slot) {
        colour = slot;
        return *this;
    }
    SdfBrush& Joint(int index) {
        joint = index;
        return *this;
    }
    SdfBrush& Smooth(float width) {
        smooth = width;
        return *this;
    }
    SdfBrush& Carve() {
        blend = BrushBlend::Subtract;
        return *this;
    }

private:
    static SdfBrush Make(BrushShape shape, glm::vec3 a, glm::vec3 b, glm::vec3 size, float radius,
                         float radius2, glm::quat rotation);
};

}  // namespace ib::models
