/*
 * Measures how far a point lies from one primitive shape, negative inside, and gives a box that
 * encloses it. The named factories pack their arguments into shared fields through Make, and what
 * a field means depends on the shape: size holds radii, half extents or the torus's two radii. A
 * change to one factory must therefore be matched in both Distance and Bounds.
 */
#include "SdfBrush.h"

#include <algorithm>
#include <cmath>

namespace ib::models {

namespace {

float Dot2(glm::vec3 v) {
    return glm::dot(v, v);
}

// A cone with rounded ends: a sphere of r1 at a swept to a sphere of r2 at b.
float RoundCone(glm::vec3 p, glm::vec3 a, glm::vec3 b, float r1, float r2) {
    glm::vec3 ba = b - a;
    float l2 = glm::dot(ba, ba);
    // Ends that coincide leave no axis to divide by, so the larger sphere stands for the whole
    // shape.
    if (l2 < 1e-12f) return glm::length(p - a) - std::max(r1, r2);
    float rr = r1 - r2;
    float a2 = l2 - rr * rr;
    float il2 = 1.0f / l2;
    glm::vec3 pa = p - a;
    float y = glm::dot(pa, ba);
    float z = y - l2;
    // The squared distances across and along the axis are all scaled by l2 squared, which puts off
    // the division until the il2 at the end.
    float x2 = Dot2(pa * l2 - ba * y);
    float y2 = y * y * l2;
    float z2 = z * z * l2;
    float k = (rr > 0 ? 1.0f : rr < 0 ? -1.0f : 0.0f) * rr * rr * x2;
    // Picks the nearest region: the cap at b, the cap at a, or the slanted side. With both radii
    // 1, a at the origin, b at (0,2,0) and p at (3,1,0), both tests fail and the side gives 12 / 4
    // - 1 = 2.
    if ((z > 0 ? 1.0f : z < 0 ? -1.0f : 0.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - r2;
    if ((y > 0 ? 1.0f : y < 0 ? -1.0f : 0.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - r1;
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - r1;
}

}  // namespace

float SdfBrush::Distance(glm::vec3 p) const {
    switch (shape) {
        case BrushShape::Sphere:
            return glm::length(p - a) - radius;
        case BrushShape::Ellipsoid: {
            // The conjugate undoes a unit rotation, bringing the point into the shape's own axes.
            glm::vec3 q = glm::conjugate(rotation) * (p - a);
            float k0 = glm::length(q / size);
            float k1 = glm::length(q / (size * size));
            // At the centre both lengths are zero and the formula would divide by zero; the
            // nearest surface is one smallest radius away.
            if (k1 < 1e-9f) return -std::min(size.x, std::min(size.y, size.z));
            // Zero on the surface, where k0 is 1, but an estimate elsewhere. For radii (2,1,1) and
            // a point at (4,0,0) it gives 2 * 1 / 1 = 2, which is exact on an axis.
            return k0 * (k0 - 1.0f) / k1;
        }
        case BrushShape::Capsule: {
            glm::vec3 pa = p - a, ba = b - a;
            float len2 = glm::dot(ba, ba);
            // Clamping to the segment makes the round ends; a segment of no length acts as a
            // sphere.
            float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
            return glm::length(pa - ba * h) - radius;
        }
        case BrushShape::RoundedBox: {
            // The box shrinks by the rounding before it is added back, so the outer size stays as
            // given: half size 1 with rounding 0.2 still puts the face at 1.
            glm::vec3 q = glm::abs(glm::conjugate(rotation) * (p - a)) - size + radius;
            return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) -
                   radius;
        }
        case BrushShape::Cone:
            return RoundCone(p, a, b, radius, radius2);
        case BrushShape::Torus: {
            glm::vec3 q = glm::conjugate(rotation) * (p - a);
            // The ring lies in the local x-z plane, with y as its axis.
            glm::vec2 t(glm::length(glm::vec2(q.x, q.z)) - size.x, q.y);
            return glm::length(t) - size.y;
        }
    }
    return 1e9f;
}

void SdfBrush::Bounds(glm::vec3& lo, glm::vec3& hi) const {
    float reach = 0;
    switch (shape) {
        case BrushShape::Sphere:
            reach = radius;
            break;
        case BrushShape::Ellipsoid:
            reach = std::max(size.x, std::max(size.y, size.z));
            break;
        case BrushShape::Capsule:
            reach = radius;
            break;
        case BrushShape::RoundedBox:
            // The half diagonal covers the box under any rotation: half sizes (1,2,2) reach 3.
            reach = glm::length(size);
            break;
        case BrushShape::Cone:
            reach = std::max(radius, radius2);
            break;
        case BrushShape::Torus:
            reach = size.x + size.y;
            break;
    }
    bool segment = shape == BrushShape::Capsule || shape == BrushShape::Cone;
    // Only the two swept shapes extend to b; the others grow the same reach around a, whatever
    // their rotation.
    lo = glm::min(a, segment ? b : a) - reach;
    hi = glm::max(a, segment ? b : a) + reach;
}

SdfBrush SdfBrush::Make(BrushShape shape, glm::vec3 a, glm::vec3 b, glm::vec3 size, float radius,
                        float radius2, glm::quat rotation) {
    SdfBrush s;
    s.shape = shape;
    s.a = a;
    s.b = b;
    s.size = size;
    s.radius = radius;
    s.radius2 = radius2;
    s.rotation = rotation;
    return s;
}

SdfBrush SdfBrush::Sphere(glm::vec3 centre, float r) {
    return Make(BrushShape::Sphere, centre, centre, glm::vec3(0), r, 0, {1, 0, 0, 0});
}

SdfBrush SdfBrush::Ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::quat rot) {
    return Make(BrushShape::Ellipsoid, centre, centre, radii, 0, 0, rot);
}

SdfBrush SdfBrush::Capsule(glm::vec3 from, glm::vec3 to, float r) {
    return Make(BrushShape::Capsule, from, to, glm::vec3(0), r, 0, {1, 0, 0, 0});
}

SdfBrush SdfBrush::RoundedBox(glm::vec3 centre, glm::vec3 halfSize, float rounding, glm::quat rot) {
    return Make(BrushShape::RoundedBox, centre, centre, halfSize, rounding, 0, rot);
}

SdfBrush SdfBrush::Cone(glm::vec3 from, glm::vec3 to, float fromRadius, float toRadius) {
    return Make(BrushShape::Cone, from, to, glm::vec3(0), fromRadius, toRadius, {1, 0, 0, 0});
}

SdfBrush SdfBrush::Torus(glm::vec3 centre, float ringRadius, float tubeRadius, glm::quat rot) {
    // The ring and tube radii travel in size, leaving both radius fields at zero.
    return Make(BrushShape::Torus, centre, centre, {ringRadius, tubeRadius, 0}, 0, 0, rot);
}

}  // namespace ib::models
