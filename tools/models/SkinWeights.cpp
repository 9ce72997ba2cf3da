#include "SkinWeights.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace ib::models {

namespace {

// Within this distance of a bone's brush a vertex is fully that bone's; the weight falls off with
// the square of the distance beyond it, so seams between bones bend over a few centimetres.
constexpr float kSoftness = 0.012f;
// Influences below this share of the total are dropped, so far bones never tug at a vertex.
constexpr float kMinShare = 0.02f;

}  // namespace

void SkinWeights::FromDistances(const std::vector<float>& distances, glm::u8vec4& joints,
                                glm::vec4& weights) {
    joints = glm::u8vec4(0);
    weights = glm::vec4(0);
    if (distances.empty()) {
        weights.x = 1;
        return;
    }
    std::vector<int> order(std::min<std::size_t>(distances.size(), 256));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal distances keep the lower joint first and the bytes never depend on the sort.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return distances[static_cast<std::size_t>(a)] < distances[static_cast<std::size_t>(b)];
    });
    std::array<float, 4> raw{};
    int used = static_cast<int>(std::min<std::size_t>(4, order.size()));
    float total = 0;
    for (int i = 0; i < used; ++i) {
        float d = std::max(distances[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])], 0.0f);
        raw[static_cast<std::size_t>(i)] = 1.0f / ((d + kSoftness) * (d + kSoftness));
        total += raw[static_cast<std::size_t>(i)];
    }
    float kept = 0;
    for (int i = 0; i < used; ++i) {
        if (i > 0 && raw[static_cast<std::size_t>(i)] < kMinShare * total)
            raw[static_cast<std::size_t>(i)] = 0;
        kept += raw[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < used; ++i) {
        float w = raw[static_cast<std::size_t>(i)] / kept;
        if (w <= 0) continue;
        joints[i] = static_cast<std::uint8_t>(order[static_cast<std::size_t>(i)]);
        weights[i] = w;
    }
    // Rounding can leave the sum a hair off one; the largest weight takes the difference.
    weights.x += 1.0f - (weights.x + weights.y + weights.z + weights.w);
}

void SkinWeights::Apply(Mesh& mesh, const SdfSculpt& sculpt, int jointCount) {
    mesh.joints.assign(mesh.VertexCount(), glm::u8vec4(0));
    mesh.weights.assign(mesh.VertexCount(), glm::vec4(1, 0, 0, 0));
    std::vector<float> distances(static_cast<std::size_t>(std::max(jointCount, 0)));
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        for (int j = 0; j < jointCount; ++j)
            distances[static_cast<std::size_t>(j)] = sculpt.JointDistance(mesh.positions[v], j);
        FromDistances(distances, mesh.joints[v], mesh.weights[v]);
    }
}

}  // namespace ib::models
