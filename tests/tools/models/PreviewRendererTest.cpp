/*
 * Checks the preview's skinning and its image output on a small two-bone model. Hinge builds the
 * skeleton, the mesh and a clip, Posed returns the vertex positions for a clip and phase, and
 * WriteSheet saves a PNG. Each vertex follows a single joint, so the expected positions can be
 * worked out exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ClipKeyer.h"
#include "HardSurface.h"
#include "PreviewRenderer.h"

using namespace ib::models;

namespace {

// Two boxes: one on the root, one on a child joint at (0, 1, 0) that a clip turns a quarter about z.
ModelAsset Hinge() {
    // The joints must exist before the boxes and the clip that refer to them. The boxes span y 0.1
    // to 0.9 and 1.1 to 1.9, so they do not touch at the joint.
    ModelAsset asset;
    asset.name = "hinge";
    int root = asset.skeleton.Add("hips", -1, {0, 0, 0});
    int arm = asset.skeleton.Add("forearm_l", root, {0, 1, 0});
    HardSurface s;
    s.Box({0, 0.5f, 0}, {0.1f, 0.4f, 0.1f}, 0, 0, root);
    s.Box({0, 1.5f, 0}, {0.1f, 0.4f, 0.1f}, 0, 0, arm);
    asset.parts.push_back({s.Build({{1, 1, 1, 1}}), Material{}});
    // The clip has only two keys, at p = 0 and p = 1, and must not loop: a looping clip ends on
    // its starting pose, which would leave no turn at all.
    asset.clips.push_back(ClipKeyer(asset.skeleton)
                              .Key(
                                  "bend", 1.0f, 2,
                                  [](float p, ClipKeyer::Pose& pose) {
                                      pose.Turn("forearm_l", {0, 0, 90.0f * p});
                                  },
                                  false));
    return asset;
}

TEST(PreviewRendererTest, TurnedBoneMovesExactlyItsVertices) {
    ModelAsset asset = Hinge();
    const Mesh& mesh = asset.parts[0].mesh;
    // Clip -1 asks for the rest pose, which must give back the mesh's own positions. Phase
    // 0.999999 stops only 0.00009 degrees short of the quarter turn, far inside the tolerance.
    auto rest = PreviewRenderer::Posed(asset, mesh, -1, 0, nullptr);
    auto bent = PreviewRenderer::Posed(asset, mesh, 0, 0.999999f, nullptr);
    ASSERT_EQ(bent.size(), mesh.VertexCount());
    for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(glm::distance(rest[v], mesh.positions[v]), 0.0f, 1e-5f);
        glm::vec3 expected = mesh.positions[v];
        // The arm was added second and so is joint 1. For example, (0.1, 1.9, 0.1) has to land on
        // (-0.9, 1.1, 0.1).
        if (mesh.joints[v].x == 1) {
            // A quarter turn about z around the joint at (0, 1, 0): (x, y) -> (-(y - 1), x + 1).
            expected = {-(mesh.positions[v].y - 1), mesh.positions[v].x + 1, mesh.positions[v].z};
        }
        EXPECT_NEAR(glm::distance(bent[v], expected), 0.0f, 1e-4f);
    }
}

TEST(PreviewRendererTest, WritesAContactSheet) {
    auto path = std::filesystem::temp_directory_path() / "ib_models_preview_test.png";
    // A sheet left by an earlier run would let the size check pass, so it is removed first.
    std::filesystem::remove(path);
    ASSERT_TRUE(PreviewRenderer(32).WriteSheet(Hinge(), path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}

}  // namespace
