/*
 * Checks that a skinned mesh follows its skeleton, using a small arm model built in memory. Each
 * test alters the node pose, by hand or by sampling a clip, and then calls Skinned, which turns
 * the pose into world matrices, those into a joint palette, and the palette into deformed
 * vertices. The results are compared with the bind mesh moved by plain vector arithmetic, so the
 * expected values do not come from the code under test. One test skips the arm and feeds joint
 * indices outside the palette directly to the skinning functions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ClipSampler.h"
#include "platform/render/GlbBuilder.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/Skinning.h"

namespace ib {
namespace {

// The arm (bottom pair on the shoulder, middle pair half each, top pair on the elbow at y = 1).
class SkinningTest : public testing::Test {
protected:
    // Reads the model and resets the pose before each test, so a test changes only the nodes it
    // names and the others stay at rest.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ModelLoader::Read("arm.glb", test::GlbBuilder::Arm().Bytes(), m, error)) << error;
        pose = m.RestPose();
    }
    // The part skinned with the current pose.
    Mesh Skinned() {
        // The order matters: the palette is built from the world matrices just computed. Passing
        // the inverse of node 0's world matrix makes the palette relative to that node. World and
        // palette are members, so a test can inspect them after the call.
        m.skeleton.WorldMatrices(pose, world);
        m.skins[0].Palette(world, glm::inverse(world[0]), palette);
        Mesh out;
        Skinning::Deform(m.parts[0].mesh, palette, out);
        return out;
    }

    Model m;
    std::vector<NodePose> pose;
    std::vector<Mat4> world, palette;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(SkinningTest, TheRestPoseLeavesEveryVertexInPlace) {
    const Mesh out = Skinned();
    // Compared exactly: at rest, each joint's world matrix and its inverse bind must cancel to the
    // identity without rounding.
    for (const Mat4& p : palette) EXPECT_EQ(p, Mat4(1));
    for (size_t i = 0; i < out.vertices.size(); ++i)
        ExpectNear(out.vertices[i].position, m.parts[0].mesh.vertices[i].position);
}

TEST_F(SkinningTest, ARotatedBoneMovesExactlyItsWeightedVertices) {
    const Quat bend = Math::AngleAxis(90, Axis::Forward);
    pose[2].rotation = bend;  // the elbow
    const Mesh out = Skinned();
    const Vec3 elbow(0, 1, 0);
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 bindPos = m.parts[0].mesh.vertices[i].position;
        // The expected place follows linear blending: turn the bind position about the elbow, then
        // mix by the elbow's weight. With w = 0.5 a vertex lands halfway along the straight line
        // between its bind and turned positions, not on the arc.
        const Vec3 turned = elbow + bend * (bindPos - elbow);
        const float w = m.parts[0].mesh.vertices[i].weights[1];  // the elbow's share
        ExpectNear(out.vertices[i].position, (1 - w) * bindPos + w * turned);
        if (w == 0) {
            EXPECT_EQ(out.vertices[i].position, bindPos);  // untouched, bit for bit
        }
        // Normals are checked only at full weight, where the skinning matrix is a pure rotation
        // and the normal simply turns with the bone.
        if (w == 1) ExpectNear(out.vertices[i].normal, bend * m.parts[0].mesh.vertices[i].normal);
    }
}

TEST_F(SkinningTest, MovingTheRootCarriesEveryVertex) {
    // The elbow inherits this through its parent, so vertices move by the full 3 whatever their
    // split between the two joints.
    pose[1].translation = {0, 0, 3};  // the shoulder, parent of the elbow
    const Mesh out = Skinned();
    for (size_t i = 0; i < out.vertices.size(); ++i)
        ExpectNear(out.vertices[i].position, m.parts[0].mesh.vertices[i].position + Vec3(0, 0, 3));
}

TEST_F(SkinningTest, JointsOutsideThePaletteCountAsTheIdentity) {
    Mesh::Vertex inf;
    inf.joints = {0, 7, 0, 0};
    inf.weights = {0.5f, 0.5f, 0, 0};
    const Mat4 moved = glm::translate(Mat4(1), Vec3(2, 0, 0));
    const std::vector<Mat4> shortPalette{moved};
    // Joint 7 is past the one-entry palette and counts as the identity: 0.5 × 2 from the moved
    // joint plus 0.5 × 0 from the identity gives x = 1.
    ExpectNear(Vec3(Skinning::VertexMatrix(inf, shortPalette) * Vec4(0, 0, 0, 1)), Vec3(1, 0, 0));

    Skin skin;
    // Joint 99 has no world matrix. It must still take up its palette slot, as the identity,
    // because vertices refer to joints by position in this list.
    skin.joints = {0, 99};
    skin.inverseBind = {Mat4(1), Mat4(1)};
    std::vector<Mat4> out;
    const std::vector<Mat4> jointWorlds{moved};
    skin.Palette(jointWorlds, Mat4(1), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], moved);
    EXPECT_EQ(out[1], Mat4(1));
}

TEST_F(SkinningTest, TheBendClipBendsTheArmAtItsEnd) {
    const AnimationClip* bend = m.FindClip("Bend");
    ASSERT_NE(bend, nullptr);
    // Sample writes into the fixture's pose, which Skinned then reads.
    ClipSampler::Sample(*bend, 1.0f, false, pose);
    const Mesh out = Skinned();
    // glTF's 90° about +z is the engine's -90° (mirrored); the step put the shoulder at x = -1.
    const Quat turn = Math::AngleAxis(-90, Axis::Forward);
    const Vec3 shift(-1, 0, 0), elbow(0, 1, 0);
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        const Vec3 p = m.parts[0].mesh.vertices[i].position;
        const float w = m.parts[0].mesh.vertices[i].weights[1];
        // The shift sits outside the blend because the shoulder carries the elbow along, so both
        // shares move by it. A vertex at the elbow itself, (0, 1, 0), is not moved by the turn and
        // ends at (-1, 1, 0) for any weight.
        ExpectNear(out.vertices[i].position, shift + (1 - w) * p + w * (elbow + turn * (p - elbow)));
    }
}

}  // namespace
}  // namespace ib
