/*
 * Joins meshes and measures them straight from the position and index streams. Append renumbers
 * the incoming triangles, while the three queries change nothing. SignedVolume and Bounds accept
 * an open surface, but the volume only means something once IsClosed holds.
 */
#include "Mesh.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <utility>

namespace ib::models {

void Mesh::Append(const Mesh& other) {
    // Taken before the positions grow: with 8 vertices already here, the other mesh's index 2
    // becomes 10.
    auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colours.insert(colours.end(), other.colours.begin(), other.colours.end());
    joints.insert(joints.end(), other.joints.begin(), other.joints.end());
    weights.insert(weights.end(), other.weights.begin(), other.weights.end());
    for (auto i : other.indices) indices.push_back(base + i);
}

float Mesh::SignedVolume() const {
    double volume = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::dvec3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
        // The signed tetrahedron between the origin and this triangle. Over a closed surface the
        // space outside cancels, so the origin may lie anywhere.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

bool Mesh::IsClosed() const {
    // Corners at the same place are one corner, so flat-shaded parts (a vertex per triangle corner)
    // count as closed too. Directed edge -> how often it is used: a closed, consistently wound
    // surface uses each once and its reverse once.
    std::map<std::array<float, 3>, std::uint32_t> welded;
    std::vector<std::uint32_t> corner(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        // The first corner at a position gives it its number and later ones reuse it. The match is
        // exact, so corners a rounding error apart stay separate.
        auto [it, added] = welded.try_emplace({positions[v].x, positions[v].y, positions[v].z},
                                              static_cast<std::uint32_t>(welded.size()));
        corner[v] = it->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            auto ia = indices[t + static_cast<std::size_t>(e)],
                 ib = indices[t + static_cast<std::size_t>((e + 1) % 3)];
            if (ia >= corner.size() || ib >= corner.size()) return false;
            auto a = corner[ia], b = corner[ib];
            // Two corners at one place make an edge of no length, which has no proper reverse.
            if (a == b) return false;
            ++uses[{a, b}];
        }
    }
    for (const auto& [edge, count] : uses) {
        auto back = uses.find({edge.second, edge.first});
        if (count != 1 || back == uses.end() || back->second != 1) return false;
    }
    return !uses.empty();
}

void Mesh::Bounds(glm::vec3& lo, glm::vec3& hi) const {
    // An inside-out box, so the first point replaces both corners.
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = -lo;
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (positions.empty()) lo = hi = glm::vec3(0);
}

}  // namespace ib::models
