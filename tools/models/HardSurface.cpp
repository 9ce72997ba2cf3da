/*
 * Builds flat-shaded meshes from simple solids. Box, Cylinder, Lathe and Extrude each produce a
 * plain triangle list and hand it to AddPart, which settles the winding and stores it with one
 * colour index and one joint. Cylinder is only a profile passed to Lathe. Build then turns the
 * stored parts into vertex streams, looking colours up in the palette at that point, so the same
 * shapes can be built with different palettes.
 */
#include "HardSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ib::models {

namespace {

// Compared with the length of a cross product, which is twice the triangle's area.
constexpr float kMinArea = 1e-10f;

// Fans a convex polygon into triangles that face away from `inside`.
void AddConvex(std::vector<glm::vec3>& out, const std::vector<glm::vec3>& polygon, glm::vec3 inside) {
    if (polygon.size() < 3) return;
    glm::vec3 normal(0), centroid(0);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // The cross products around the loop add up to twice the area along the polygon's normal,
        // wherever the origin lies.
        normal += glm::cross(polygon[i], polygon[(i + 1) % polygon.size()]);
        centroid += polygon[i];
    }
    centroid /= static_cast<float>(polygon.size());
    // The sign tells on which side of the plane `inside` lies, so callers may list corners in
    // either direction; `inside` must not lie in the plane itself.
    bool flip = glm::dot(normal, centroid - inside) < 0;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        glm::vec3 a = polygon[0], b = polygon[i], c = polygon[i + 1];
        // With a bevel of 0 a box's chamfers and corners collapse to lines and points, and this
        // drops them.
        if (glm::length(glm::cross(b - a, c - a)) < kMinArea) continue;
        out.push_back(a);
        out.push_back(flip ? c : b);
        out.push_back(flip ? b : c);
    }
}

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(glm::vec3 axis, glm::vec3& e1, glm::vec3& e2) {
    // The helper must not be nearly parallel to the axis, or the cross product would be too short
    // to normalise. Axes close to y use x instead.
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    e1 = glm::normalize(glm::cross(axis, helper));
    e2 = glm::cross(axis, e1);
}

// Shoelace sum: positive when the outline runs counter-clockwise, negative when clockwise.
float SignedArea(const std::vector<glm::vec2>& poly) {
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of a, b, c: positive when c lies to the left of the line from a to b.
float Cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Ear clipping of a simple counter-clockwise polygon into triangles (indices into it).
std::vector<std::array<std::size_t, 3>> Triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<std::array<std::size_t, 3>> out;
    std::vector<std::size_t> left(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) left[i] = i;
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            std::size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                        ic = left[(i + 1) % left.size()];
            glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            // A reflex or straight corner cannot be an ear.
            if (Cross2(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t j : left) {
                if (j == ia || j == ib || j == ic) continue;
                glm::vec2 p = poly[j];
                // Points on an edge count as inside, so an ear is not cut where another corner
                // touches it.
                if (Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // Cutting off the middle corner leaves a smaller polygon in the same order, so the
            // next round can treat it alike.
            out.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // If no corner qualifies, as a self-crossing outline can cause, the search ends and the
        // triangles found so far are returned.
        if (!clipped) break;
    }
    if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
    return out;
}

}  // namespace

void HardSurface::AddPart(std::vector<glm::vec3> triangles, int colour, int joint) {
    // Each part is closed: a negative volume means it was wound inside out.
    double volume = 0;
    // Each term is six times the signed volume of a tetrahedron from the origin. Only the sign of
    // the sum is used, and doubles limit the rounding when large terms cancel.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        volume += glm::dot(glm::dvec3(triangles[t]),
                           glm::cross(glm::dvec3(triangles[t + 1]), glm::dvec3(triangles[t + 2])));
    if (volume < 0)
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
            std::swap(triangles[t + 1], triangles[t + 2]);
    parts_.push_back({std::move(triangles), colour, joint});
}

void HardSurface::Box(glm::vec3 centre, glm::vec3 half, float bevel, int colour, int joint,
                      glm::quat rotation) {
    // Staying below the smallest half size keeps every face from shrinking to nothing: a half size
    // of 0.025 limits the bevel to 0.02475.
    bevel = std::clamp(bevel, 0.0f, std::min(half.x, std::min(half.y, half.z)) * 0.99f);
    // The corner of octant `s` as it lies on the face across `axis`.
    auto point = [&](glm::ivec3 s, int axis) {
        glm::vec3 p;
        // With half sizes of 1 and a bevel of 0.1, octant (1, 1, 1) gives (1, 0.9, 0.9) on the x
        // face and (0.9, 1, 0.9) on the y face.
        for (int i = 0; i < 3; ++i) p[i] = static_cast<float>(s[i]) * (i == axis ? half[i] : half[i] - bevel);
        return p;
    };
    std::vector<glm::vec3> tris;
    // The box is built around the origin, so the origin is inside it and can orient each polygon.
    const glm::vec3 inside(0);
    for (int a = 0; a < 3; ++a) {
        int b = (a + 1) % 3, c = (a + 2) % 3;
        for (int sa : {-1, 1}) {
            std::vector<glm::vec3> face;
            // The signs go round the face in order; any other order would cross the quad over
            // itself.
            for (auto [sb, sc] : std::array<std::array<int, 2>, 4>{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}}) {
                glm::ivec3 s(0);
                s[a] = sa;
                s[b] = sb;
                s[c] = sc;
                face.push_back(point(s, a));
            }
            AddConvex(tris, face, inside);
            // The chamfer between this face and the next axis' faces, along the third axis.
            for (int sb : {-1, 1}) {
                // Pairing each axis only with the next one covers the 12 edges once each: 3 axes
                // times 2 * 2 signs.
                glm::ivec3 top(0), bottom(0);
                top[a] = bottom[a] = sa;
                top[b] = bottom[b] = sb;
                top[c] = 1;
                bottom[c] = -1;
                AddConvex(tris, {point(top, a), point(top, b), point(bottom, b), point(bottom, a)}, inside);
            }
        }
    }
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                glm::ivec3 s(sx, sy, sz);
                // The three faces meeting at a corner each supply one point, and the triangle
                // between them closes the gap left by the chamfers.
                AddConvex(tris, {point(s, 0), point(s, 1), point(s, 2)}, inside);
            }
    // Rotating before shifting turns the box about its own centre.
    for (auto& p : tris) p = centre + rotation * p;
    AddPart(std::move(tris), colour, joint);
}

void HardSurface::Cylinder(glm::vec3 from, glm::vec3 to, float radius, int segments, float bevel, int colour,
                           int joint) {
    float height = glm::distance(from, to);
    if (height <= 0) return;
    bevel = std::clamp(bevel, 0.0f, std::min(radius, height * 0.5f) * 0.99f);
    // Points are (radius, height). The profile starts and ends on the axis, which closes both
    // caps. Radius 0.14, height 0.15 and bevel 0.02 give (0, 0), (0.12, 0), (0.14, 0.02), (0.14,
    // 0.13), (0.12, 0.15), (0, 0.15).
    std::vector<glm::vec2> profile{{0, 0}};
    if (bevel > 0) profile.push_back({radius - bevel, 0});
    profile.push_back({radius, bevel});
    profile.push_back({radius, height - bevel});
    if (bevel > 0) profile.push_back({radius - bevel, height});
    profile.push_back({0, height});
    Lathe(profile, from, (to - from) / height, segments, colour, joint);
}

void HardSurface::Lathe(const std::vector<glm::vec2>& profile, glm::vec3 base, glm::vec3 axis, int segments,
                        int colour, int joint) {
    if (profile.size() < 2 || segments < 3) return;
    glm::vec3 e1, e2;
    axis = glm::normalize(axis);
    Basis(axis, e1, e2);
    auto at = [&](std::size_t i, int j) {
        // The modulo brings the last column back to angle 0 exactly, so the seam closes without a
        // rounding gap.
        float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % segments) /
                      static_cast<float>(segments);
        return base + axis * profile[i].y + (e1 * std::cos(angle) + e2 * std::sin(angle)) * profile[i].x;
    };
    std::vector<glm::vec3> tris;
    auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // Where the profile touches the axis, two corners of a quad coincide and one of its
        // triangles has no area.
        if (glm::length(glm::cross(b - a, c - a)) < kMinArea) return;
        tris.insert(tris.end(), {a, b, c});
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            glm::vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            tri(a, b, c);
            tri(a, c, d);
        }
    }
    // The winding depends on which way the profile runs, so it is left to AddPart to turn the
    // triangles outwards.
    AddPart(std::move(tris), colour, joint);
}

void HardSurface::Extrude(const std::vector<glm::vec2>& outline, float depth, glm::vec3 centre,
                          glm::quat rotation, int colour, int joint) {
    if (outline.size() < 3) return;
    std::vector<glm::vec2> poly = outline;
    // Triangulate finds ears only on a counter-clockwise outline, and the side walls below count
    // on the same direction.
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    float hz = depth * 0.5f;
    std::vector<glm::vec3> tris;
    auto place = [&](glm::vec2 p, float z) { return centre + rotation * glm::vec3(p, z); };
    for (const auto& t : Triangulate(poly)) {
        // The front cap keeps the counter-clockwise order; the back cap swaps two corners to face
        // the other way.
        tris.insert(tris.end(), {place(poly[t[0]], hz), place(poly[t[1]], hz), place(poly[t[2]], hz)});
        tris.insert(tris.end(), {place(poly[t[0]], -hz), place(poly[t[2]], -hz), place(poly[t[1]], -hz)});
    }
    for (std::size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        tris.insert(tris.end(), {place(a, -hz), place(b, -hz), place(b, hz)});
        tris.insert(tris.end(), {place(a, -hz), place(b, hz), place(a, hz)});
    }
    AddPart(std::move(tris), colour, joint);
}

Mesh HardSurface::Build(const Palette& palette) const {
    Mesh mesh;
    for (const auto& part : parts_) {
        // A colour index outside the palette shows as magenta.
        glm::vec4 colour = part.colour >= 0 && static_cast<std::size_t>(part.colour) < palette.size()
                               ? palette[static_cast<std::size_t>(part.colour)]
                               : glm::vec4(1, 0, 1, 1);
        for (std::size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
            glm::vec3 a = part.triangles[t], b = part.triangles[t + 1], c = part.triangles[t + 2];
            // One normal per triangle gives hard edges, which is why corners are repeated and not
            // shared between triangles.
            glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
            for (const auto& p : {a, b, c}) {
                // The index is taken before the position is added, so it names the vertex about to
                // be appended.
                mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
                mesh.positions.push_back(p);
                mesh.normals.push_back(normal);
                mesh.colours.push_back(colour);
                // Full weight on a single joint makes the part move rigidly with it. The cast
                // keeps 8 bits, so joint numbers have to lie within 0 to 255.
                mesh.joints.push_back(glm::u8vec4(static_cast<std::uint8_t>(part.joint), 0, 0, 0));
                mesh.weights.push_back({1, 0, 0, 0});
            }
        }
    }
    return mesh;
}

}  // namespace ib::models
