// The renderer's CPU side: procedural meshes, window size flags, procedural poses, the null renderer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/WindowOptions.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// One row of the shape table. The name goes to Mesh::Procedural and also becomes the suffix of the
// test's name, so it may hold only letters, digits and underscores.
struct ShapeCase {
    const char* name;
    Vec3 halfExtent;  // of the bounding box
};

class ProceduralMesh : public testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMesh, IsClosedSizedAndWoundOutward) {
    Mesh m;
    ASSERT_TRUE(Mesh::Procedural(GetParam().name, m));
    ASSERT_GT(m.triangleCount(), 0u);
    // An ASSERT, as the winding loop below reads indices in threes and a leftover one or two would
    // take it past the end of the array.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The box starts inside out, so the first vertex sets both corners. Checking lo as well as hi
    // makes a shape of the right size that is off centre fail too.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], GetParam().halfExtent[axis], 1e-4f) << GetParam().name << " axis " << axis;
        EXPECT_NEAR(lo[axis], -GetParam().halfExtent[axis], 1e-4f) << GetParam().name << " axis " << axis;
    }
    // The cross product of two edges has to point the same way as the sum of the corner normals.
    // Swapping two indices flips its sign, and a triangle without area gives zero, which the
    // strict comparison refuses as well. at() throws on an index beyond the vertices.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices.at(m.indices[i]);
        const auto& b = m.vertices.at(m.indices[i + 1]);
        const auto& c = m.vertices.at(m.indices[i + 2]);
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0) << GetParam().name << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralMesh,
    testing::Values(ShapeCase{"box", {0.5f, 0.5f, 0.5f}}, ShapeCase{"Cube", {0.5f, 0.5f, 0.5f}},
                    ShapeCase{"sphere", {0.5f, 0.5f, 0.5f}}, ShapeCase{"capsule", {0.5f, 1.0f, 0.5f}},
                    ShapeCase{"cylinder", {0.5f, 1.0f, 0.5f}}, ShapeCase{"cone", {0.5f, 0.5f, 0.5f}},
                    ShapeCase{"plane", {5, 0, 5}}),
    [](const testing::TestParamInfo<ShapeCase>& c) { return std::string(c.param.name); });

TEST(ProceduralMeshNames, UnknownNamesAndFilesAreRefused) {
    Mesh m;
    std::string error;
    EXPECT_FALSE(Mesh::Procedural("teapot", m));
    EXPECT_FALSE(Mesh::Load("no-such-mesh.json", m, error));
    EXPECT_NE(error.find("no-such-mesh.json"), std::string::npos);
    EXPECT_FALSE(Mesh::Load("../outside.json", m, error));
}

TEST(WindowSize, ParsesOnlyWholeSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    for (const Case& c :
         {Case{"1920x1080", true, 1920, 1080}, Case{"640X480", true, 640, 480}, Case{"800", false, 1280, 720},
          Case{"0x100", false, 1280, 720}, Case{"12ax7", false, 1280, 720}, Case{"100x", false, 1280, 720},
          Case{"-5x10", false, 1280, 720}}) {
        // Options are made anew for each case, so the refused texts also show that a failed parse
        // leaves 1280×720 alone: "100x" must not leave a width of 100 behind.
        WindowOptions o;
        EXPECT_EQ(o.ParseSize(c.text), c.ok) << c.text;
        EXPECT_EQ(o.width, c.w) << c.text;
        EXPECT_EQ(o.height, c.h) << c.text;
    }
}

// The engine's pose table knows only what is registered with it; the game's own poses are tested
// with the game.
ProceduralPose::Offset LiftArm(float phase, ProceduralPose::Part part) {
    // Parts other than ArmL keep the default offset. The angle grows with the phase, so a phase of
    // 2 that was not clamped would give 180 degrees where the test expects 90.
    ProceduralPose::Offset o;
    if (part == ProceduralPose::Part::ArmL) o.rotation = Math::AngleAxis(90 * phase, Axis::Forward);
    return o;
}

TEST(ProceduralPoseTable, DrawsRegisteredNamesAndLeavesOthersAtRest) {
    using P = ProceduralPose;
    // The test first expects no entry, so nothing else in this process may have registered the
    // name before it runs.
    EXPECT_EQ(P::Find("test_lift_arm"), nullptr);
    P::Register("test_lift_arm", LiftArm);
    ASSERT_EQ(P::Find("test_lift_arm"), &LiftArm);
    EXPECT_EQ(P::Find("Test_Lift_Arm"), nullptr) << "names are exact";
    EXPECT_NEAR(Math::Angle(P::Evaluate(LiftArm, 1, P::Part::ArmL).rotation, Math::Identity()), 90, 1e-2f);
    EXPECT_NEAR(Math::Angle(P::Evaluate(LiftArm, 2, P::Part::ArmL).rotation, Math::Identity()), 90, 1e-2f)
        << "the phase is clamped";
    // A null pose function stands for the rest pose; Blend below takes it the same way as one end
    // of the crossfade.
    const P::Offset rest = P::Evaluate(nullptr, 0.5f, P::Part::ArmL);
    EXPECT_EQ(rest.rotation, Math::Identity());
    EXPECT_EQ(rest.scale, 1);
    // A crossfade from rest to the lifted arm lands half-way.
    EXPECT_NEAR(Math::Angle(P::Blend(nullptr, 0, LiftArm, 1, 0.5f, P::Part::ArmL).rotation, Math::Identity()),
                45, 1e-2f);
    EXPECT_EQ(P::PartOf("ArmL"), P::Part::ArmL);
    EXPECT_EQ(P::PartOf("arml"), P::Part::None);
}

TEST(NullRendererTest, RendersHeadlessWithoutVideo) {
    // SDL's video state belongs to the process, so the check below that video stayed off means
    // something only if it was off at the start.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "an earlier test of this process opened a window";
    test::TestWorld t;
    t.Create("Cube").AddComponent<MeshRenderer>();
    auto& null = t.world.AddService(std::make_unique<NullRenderer>());
    t.Step(0.02, 3);
    EXPECT_EQ(null.frames(), 3);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(MeshRenderer::all().size(), 1u);
}

}  // namespace
