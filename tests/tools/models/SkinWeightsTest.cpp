/*
 * Checks how distances to bones become the four joint indices and weights of a vertex. Hand-made
 * distance lists go straight into FromDistances, then the finished models from Cast are examined
 * to see that the same rules hold after the whole build. The last test finds two landmarks on the
 * gorilla by position and checks which bone leads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BodyPlan.h"
#include "Cast.h"
#include "SkinWeights.h"

using namespace ib::models;

namespace {

// A distance's position in the list is its joint index, so {0.3, 0, 0.3} puts the vertex on joint
// 1.
struct WeightCase {
    std::string name;
    std::vector<float> distances;
    glm::u8vec4 joints;
    std::vector<float> weights;  // expected for the used slots, nearest first
};

float Sum(glm::vec4 w) {
    return w.x + w.y + w.z + w.w;
}

TEST(SkinWeightsTest, NearestFourJointsNormalised) {
    // Bones much farther away than the nearest get no weight: at the seam, joint 1 at 0.2 drops
    // out and joints 0 and 2 share evenly, the lower index first. Unused slots hold joint 0 with
    // weight 0. With no distances at all, joint 0 takes the full weight so that the sum is still
    // 1.
    const std::vector<WeightCase> cases{
        {"one joint", {0.5f}, {0, 0, 0, 0}, {1}},
        {"inside one bone only", {0.3f, 0, 0.3f}, {1, 0, 0, 0}, {1}},
        {"seam between two", {0.01f, 0.2f, 0.01f}, {0, 2, 0, 0}, {0.5f, 0.5f}},
        {"no joint", {}, {0, 0, 0, 0}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glm::u8vec4 joints;
        glm::vec4 weights;
        SkinWeights::FromDistances(c.distances, joints, weights);
        EXPECT_EQ(joints, c.joints);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(weights[static_cast<int>(i)], i < c.weights.size() ? c.weights[i] : 0.0f, 1e-5f);
    }
}

TEST(SkinWeightsTest, ManyCloseJointsKeepTheNearestFour) {
    glm::u8vec4 joints;
    glm::vec4 weights;
    // Sorted by distance the joints are 5, 1, 3, 4, 2, 0. The last two are dropped, and the
    // remaining weights must be scaled to sum to 1 again.
    SkinWeights::FromDistances({0.05f, 0.01f, 0.04f, 0.02f, 0.03f, 0.0f}, joints, weights);
    EXPECT_EQ(joints, glm::u8vec4(5, 1, 3, 4));
    EXPECT_NEAR(Sum(weights), 1.0f, 1e-6f);
    EXPECT_TRUE(weights.x >= weights.y && weights.y >= weights.z && weights.z >= weights.w);
}

TEST(SkinWeightsTest, EveryCharacterVertexFollowsAtMostFourBonesSummingToOne) {
    for (const auto& asset : Cast::All()) {
        // Assets without a skeleton carry no weights to check.
        if (asset.skeleton.Empty()) continue;
        SCOPED_TRACE(asset.name);
        for (const auto& part : asset.parts) {
            const Mesh& mesh = part.mesh;
            ASSERT_EQ(mesh.weights.size(), mesh.VertexCount());
            ASSERT_EQ(mesh.joints.size(), mesh.VertexCount());
            for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
                ASSERT_NEAR(Sum(mesh.weights[v]), 1.0f, 1e-5f) << part.material.name << " vertex " << v;
                // Unused slots are checked too: even with weight 0 their joint index must exist in
                // the skeleton.
                for (int i = 0; i < 4; ++i) {
                    ASSERT_GE(mesh.weights[v][i], 0.0f);
                    ASSERT_LT(mesh.joints[v][i], asset.skeleton.Count());
                }
            }
        }
    }
}

TEST(SkinWeightsTest, GorillaKnucklesFollowTheHandAndTheCrestTheHead) {
    const auto looks = Cast::Gorilla();
    ASSERT_FALSE(looks.empty());
    const ModelAsset& gorilla = looks.front();
    const Mesh& mesh = gorilla.parts.front().mesh;
    ASSERT_EQ(mesh.weights.size(), mesh.VertexCount());
    std::size_t lowestLeft = 0, highest = 0;
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        const auto& p = mesh.positions[v];
        // The search starts from vertex 0, which may lie anywhere. The first vertex with x above
        // 0.3 therefore replaces it whatever its height, and only after that does the lower y
        // decide. Without the extra test, a low vertex 0 near the middle would never be replaced.
        if (p.x > 0.3f && (mesh.positions[lowestLeft].x <= 0.3f || p.y < mesh.positions[lowestLeft].y))
            lowestLeft = v;
        if (p.y > mesh.positions[highest].y) highest = v;
    }
    EXPECT_EQ(mesh.joints[lowestLeft].x, gorilla.skeleton.Find("hand_l"));
    // Beyond being led by the hand, the knuckles must follow it almost rigidly. For the crest only
    // the leading joint is checked.
    EXPECT_GT(mesh.weights[lowestLeft].x, 0.9f);
    EXPECT_EQ(mesh.joints[highest].x, gorilla.skeleton.Find("head"));
}

}  // namespace
