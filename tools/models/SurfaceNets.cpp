/*
 * Builds the mesh in three passes over one grid. The first stores the sculpt's distance at each
 * node, the second turns sign changes within a cell into a vertex and records its index in
 * cellVertex, and the third joins those indices into quads wherever a grid edge changes sign. The
 * last two passes must use the same inside test, distance below zero, so that each quad finds its
 * four vertices.
 */
#include "SurfaceNets.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace ib::models {

namespace {

// The corners of a cell and the twelve edges between them.
constexpr std::array<glm::ivec3, 8> kCorners{
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};
constexpr std::array<std::array<int, 2>, 12> kEdges{
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

}  // namespace

Mesh SurfaceNets::Build(const SdfSculpt& sculpt, float cell) {
    Mesh mesh;
    // Written as a negation so that a NaN cell size is refused along with zero and negative ones.
    if (sculpt.Empty() || !(cell > 0)) return mesh;
    glm::vec3 lo, hi;
    sculpt.Bounds(lo, hi);
    // Two cells of margin keep the outermost samples outside, so the surface never meets the grid's edge.
    lo -= 2 * cell;
    hi += 2 * cell;
    // Nodes number one more than cells: a shape 1 wide with cell 0.25 grows to 2 with its margins,
    // giving 8 cells and 9 nodes.
    glm::ivec3 n = glm::ivec3(glm::ceil((hi - lo) / cell)) + 1;
    // x runs fastest, then y, then z. A cell shares the index of its lowest corner.
    auto node = [&](int x, int y, int z) { return (static_cast<std::size_t>(z) * n.y + y) * n.x + x; };

    std::vector<float> field(static_cast<std::size_t>(n.x) * n.y * n.z);
    for (int z = 0; z < n.z; ++z)
        for (int y = 0; y < n.y; ++y)
            for (int x = 0; x < n.x; ++x)
                field[node(x, y, z)] = sculpt.Distance(lo + glm::vec3(x, y, z) * cell);

    // One vertex per cell the surface passes through, at the mean of its edge crossings, then
    // pulled onto the surface without leaving the cell.
    std::vector<std::int32_t> cellVertex(field.size(), -1);
    for (int z = 0; z + 1 < n.z; ++z) {
        for (int y = 0; y + 1 < n.y; ++y) {
            for (int x = 0; x + 1 < n.x; ++x) {
                std::array<float, 8> d{};
                int inside = 0;
                for (int c = 0; c < 8; ++c) {
                    d[c] = field[node(x + kCorners[c].x, y + kCorners[c].y, z + kCorners[c].z)];
                    inside += d[c] < 0 ? 1 : 0;
                }
                if (inside == 0 || inside == 8) continue;
                glm::vec3 sum(0);
                int crossings = 0;
                for (const auto& e : kEdges) {
                    float d0 = d[e[0]], d1 = d[e[1]];
                    if ((d0 < 0) == (d1 < 0)) continue;
                    // The signs differ, so the divisor is never zero. Distances -1 and 3 give t =
                    // -1 / -4 = 0.25, a quarter of the way from the first corner.
                    float t = d0 / (d0 - d1);
                    sum += glm::mix(glm::vec3(kCorners[e[0]]), glm::vec3(kCorners[e[1]]), t);
                    ++crossings;
                }
                glm::vec3 cellLo = lo + glm::vec3(x, y, z) * cell;
                glm::vec3 p = cellLo + sum / static_cast<float>(crossings) * cell;
                // Blended distances are not exact, so one step along the normal may miss the
                // surface; a second gets closer. The clamp keeps the vertex in its own cell, so
                // neighbouring quads do not fold over each other.
                for (int step = 0; step < 2; ++step) {
                    p -= sculpt.Normal(p) * sculpt.Distance(p);
                    p = glm::clamp(p, cellLo, cellLo + cell);
                }
                cellVertex[node(x, y, z)] = static_cast<std::int32_t>(mesh.positions.size());
                mesh.positions.push_back(p);
                mesh.normals.push_back(sculpt.Normal(p));
            }
        }
    }

    // A quad around every grid edge the surface crosses, facing from inside to outside.
    auto emit = [&](std::array<std::int32_t, 4> q) {
        // Splitting along the shorter diagonal avoids thin triangles; both index orders keep the
        // quad's winding.
        float diag02 = glm::distance(mesh.positions[q[0]], mesh.positions[q[2]]);
        float diag13 = glm::distance(mesh.positions[q[1]], mesh.positions[q[3]]);
        std::array<int, 6> order =
            diag02 <= diag13 ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 1, 3, 1, 2, 3};
        for (int i : order) mesh.indices.push_back(static_cast<std::uint32_t>(q[i]));
    };
    // Starts at 1 because the quad reaches back to the cells at c - u and c - v. The margin keeps
    // the surface away from the skipped edges.
    for (int z = 1; z + 1 < n.z; ++z) {
        for (int y = 1; y + 1 < n.y; ++y) {
            for (int x = 1; x + 1 < n.x; ++x) {
                glm::ivec3 c(x, y, z);
                for (int axis = 0; axis < 3; ++axis) {
                    glm::ivec3 next = c;
                    next[axis] += 1;
                    bool in0 = field[node(c.x, c.y, c.z)] < 0, in1 = field[node(next.x, next.y, next.z)] < 0;
                    if (in0 == in1) continue;
                    glm::ivec3 u(0), v(0);
                    u[(axis + 1) % 3] = 1;
                    v[(axis + 2) % 3] = 1;
                    auto at = [&](glm::ivec3 p) { return cellVertex[node(p.x, p.y, p.z)]; };
                    // These four cells all contain the crossed edge, so each has a vertex and no
                    // -1 gets through. The order runs counterclockwise seen from the positive end
                    // of the axis.
                    std::array<std::int32_t, 4> q{at(c), at(c - u), at(c - u - v), at(c - v)};
                    // When the inside lies at the far end the quad has to face the other way, and
                    // swapping two opposite corners reverses it.
                    if (!in0) std::swap(q[1], q[3]);
                    emit(q);
                }
            }
        }
    }
    return mesh;
}

}  // namespace ib::models
