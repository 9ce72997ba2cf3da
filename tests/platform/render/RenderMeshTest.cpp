// The renderer's CPU side: procedural meshes, window size flags, procedural poses, the null renderer.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/WindowOptions.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

struct ShapeCase {
    const char* name;
    Vec3 halfExtent;  // of the bounding box
};

class ProceduralMesh : public testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMesh, IsClosedSizedAndWoundOutward) {
    Mesh m;
    ASSERT_TRUE(Mesh::Procedural(GetParam().name, m));
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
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
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices.at(m.indices[i]);
        const auto& b = m.vertices.at(m.indices[i + 1]);
        const auto& c = m.vertices.at(m.indices[i + 2]);
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0) << GetParam().name << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralMesh,
                         testing::Values(ShapeCase{"box", {0.5f, 0.5f, 0.5f}}, ShapeCase{"Cube", {0.5f, 0.5f, 0.5f}},
                                         ShapeCase{"sphere", {0.5f, 0.5f, 0.5f}},
                                         ShapeCase{"capsule", {0.5f, 1.0f, 0.5f}},
                                         ShapeCase{"cylinder", {0.5f, 1.0f, 0.5f}},
                                         ShapeCase{"cone", {0.5f, 0.5f, 0.5f}}, ShapeCase{"plane", {5, 0, 5}}),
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
    for (const Case& c : {Case{"1920x1080", true, 1920, 1080}, Case{"640X480", true, 640, 480},
                          Case{"800", false, 1280, 720}, Case{"0x100", false, 1280, 720},
                          Case{"12ax7", false, 1280, 720}, Case{"100x", false, 1280, 720},
                          Case{"-5x10", false, 1280, 720}}) {
        WindowOptions o;
        EXPECT_EQ(o.ParseSize(c.text), c.ok) << c.text;
        EXPECT_EQ(o.width, c.w) << c.text;
        EXPECT_EQ(o.height, c.h) << c.text;
    }
}

TEST(ProceduralPoseNames, MatchTheAnimatorsPoses) {
    using K = ProceduralPose::Kind;
    struct Case {
        const char* pose;
        K kind;
    };
    for (const Case& c : {Case{"gorilla_walk", K::Walk}, Case{"robot_run", K::Run}, Case{"gorilla_punch", K::Punch},
                          Case{"robot_fire", K::Shoot}, Case{"robot_aim", K::Shoot}, Case{"gorilla_die", K::Death},
                          Case{"Rage", K::Rage}, Case{"transformation", K::Transform},
                          Case{"gorilla_fall", K::Fall}, Case{"gorilla_idle", K::Idle}, Case{"", K::Idle}})
        EXPECT_EQ(ProceduralPose::Classify(c.pose), c.kind) << c.pose;
    EXPECT_EQ(ProceduralPose::PartOf("ArmL"), ProceduralPose::Part::ArmL);
    EXPECT_EQ(ProceduralPose::PartOf("arml"), ProceduralPose::Part::None);
}

TEST(ProceduralPoseMotion, WalkSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
    using P = ProceduralPose;
    auto pitch = [](const P::Offset& o) { return glm::degrees(glm::pitch(o.rotation)); };
    const float legL = pitch(P::Evaluate(P::Kind::Walk, 0.25f, P::Part::LegL));
    const float legR = pitch(P::Evaluate(P::Kind::Walk, 0.25f, P::Part::LegR));
    const float armL = pitch(P::Evaluate(P::Kind::Walk, 0.25f, P::Part::ArmL));
    EXPECT_GT(std::fabs(legL), 10);
    EXPECT_NEAR(legL, -legR, 1e-3f);
    EXPECT_LT(legL * armL, 0);
    // Running swings wider than walking; a crossfade lands in between.
    const float runL = pitch(P::Evaluate(P::Kind::Run, 0.25f, P::Part::LegL));
    EXPECT_GT(std::fabs(runL), std::fabs(legL));
    const float half = pitch(P::Blend(P::Kind::Walk, 0.25f, P::Kind::Run, 0.25f, 0.5f, P::Part::LegL));
    EXPECT_GT(std::fabs(half), std::fabs(legL));
    EXPECT_LT(std::fabs(half), std::fabs(runL));
}

TEST(ProceduralPoseMotion, DeathLaysTheRootDown) {
    using P = ProceduralPose;
    const P::Offset start = P::Evaluate(P::Kind::Death, 0, P::Part::Root);
    const P::Offset end = P::Evaluate(P::Kind::Death, 1, P::Part::Root);
    EXPECT_NEAR(Math::Angle(start.rotation, Math::Identity()), 0, 1e-3f);
    EXPECT_NEAR(Math::Angle(end.rotation, Math::Identity()), 90, 1e-2f);
}

TEST(NullRendererTest, RendersHeadlessWithoutVideo) {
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
