#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Entity.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/GlbBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelPoses.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/NodeAttachment.h"
#include "platform/scene/SceneParser.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

// A world whose assets folder holds the arm model and a broken one.
class ModelRendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "models");
        auto arm = test::GlbBuilder::Arm();
        // A second clip: the shoulder turns the way "Bend" turns the elbow.
        nlohmann::json lift = arm.doc["animations"][0];
        lift["name"] = "Lift";
        lift["channels"] = {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}};
        arm.doc["animations"].push_back(lift);
        Write("arm.glb", arm.Bytes());
        auto broken = test::GlbBuilder::Arm();
        broken.doc["nodes"][2]["children"] = {1};
        Write("broken.glb", broken.Bytes());
        Assets::SetRoot(dir_);
        ModelLoader::ClearShared();
    }
    void TearDown() override {
        ModelLoader::ClearShared();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / "models" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The arm built on an entity "Hero" standing at (5, 0, 0); its skinned part is its first child.
    ModelRenderer& BuildArm() {
        Entity& hero = t.Create("Hero");
        hero.transform().SetPosition({5, 0, 0});
        auto& r = hero.AddComponent<ModelRenderer>();
        r.model = "arm.glb";
        EXPECT_TRUE(r.Build());
        return r;
    }

    test::TestWorld t;
    // One folder per test process: ctest runs the tests side by side.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("ib_model_renderer_test_" + std::to_string(getpid()));
};

TEST_F(ModelRendererTest, AModelBecomesAnEntityTreeWithMeshRenderers) {
    Entity& hero = t.Create("Hero");
    hero.transform().SetPosition({10, 0, 0});
    auto& r = hero.AddComponent<ModelRenderer>();
    r.model = "arm.glb";
    ASSERT_TRUE(r.Build());
    ASSERT_EQ(hero.childCount(), 2u);
    Entity& arm = hero.child(0);
    Entity& shoulder = hero.child(1);
    EXPECT_EQ(arm.name(), "Arm");
    EXPECT_EQ(shoulder.name(), "Shoulder");
    ASSERT_EQ(shoulder.childCount(), 1u);
    EXPECT_EQ(shoulder.child(0).name(), "Elbow");
    EXPECT_EQ(r.NodeEntity(2), &shoulder.child(0));
    EXPECT_EQ(r.NodeEntity(3), nullptr);
    EXPECT_EQ(shoulder.child(0).transform().position(), Vec3(10, 1, 0));

    const MeshRenderer& part = arm.RequireComponent<MeshRenderer>();
    EXPECT_EQ(part.mesh, "arm.glb#0");
    // The file's linear factors, as the display colours the renderer's fields hold; and its surface.
    const auto display = [](float linear) { return ColorSpace::ToDisplay(linear); };
    EXPECT_EQ(part.color, (Color{display(0.8f), display(0.2f), display(0.1f), 1}));
    EXPECT_EQ(part.emissive, (Color{display(0.1f), 0, 0, 1}));
    EXPECT_NEAR(display(0.2f), 0.48f, 0.01f);
    EXPECT_FLOAT_EQ(part.metallic, 0.3f);
    EXPECT_FLOAT_EQ(part.roughness, 0.7f);
    // The renderer resolves that name to the model's part.
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(Mesh::Load(part.mesh, mesh, error)) << error;
    EXPECT_EQ(mesh.triangleCount(), 4u);

    // Rebuilding replaces the tree instead of adding a second one.
    ASSERT_TRUE(r.Build());
    t.Step(0.1);
    EXPECT_EQ(hero.childCount(), 2u);
}

TEST_F(ModelRendererTest, SkinnedPartsGetTheirPaletteFromTheJointEntitiesEachFrame) {
    ModelRenderer& r = BuildArm();
    Entity& hero = r.entity();
    ASSERT_GT(hero.childCount(), 0u);
    const MeshRenderer& part = hero.child(0).RequireComponent<MeshRenderer>();
    t.Step(0.1);
    // At rest every joint sits at its bind pose, wherever the model stands.
    ASSERT_EQ(part.skinPalette().size(), 2u);
    for (const Mat4& m : part.skinPalette())
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(m[c][k], c == k ? 1 : 0, 1e-5f);
    // Turning the elbow entity turns the elbow's matrix about the elbow (y = 1), next frame.
    const Quat bend = Math::AngleAxis(90, Axis::Forward);
    r.NodeEntity(2)->transform().SetLocalRotation(bend);
    t.Step(0.1);
    const Vec3 tip = Vec3(part.skinPalette()[1] * Vec4(0, 2, 0, 1));
    const Vec3 expected = Vec3(0, 1, 0) + bend * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(tip, expected), 0, 1e-5f);
    EXPECT_EQ(part.skinPalette()[0], Mat4(1));
}

TEST_F(ModelRendererTest, APaletteNothingDrawsIsMadeOnlyWhenFirstAskedForAndThenRight) {
    ModelRenderer& r = BuildArm();
    Entity& hero = r.entity();
    ASSERT_GT(hero.childCount(), 0u);
    const MeshRenderer& part = hero.child(0).RequireComponent<MeshRenderer>();
    EXPECT_TRUE(part.skinned());
    t.Step(0.1, 3);  // headless: nothing draws, so no frame makes the palette
    // The elbow turns after the frames; the first look at the palette sees it where it is now.
    const Quat bend = Math::AngleAxis(90, Axis::Forward);
    r.NodeEntity(2)->transform().SetLocalRotation(bend);
    hero.transform().SetPosition({-3, 2, 0});  // where the model stands does not enter its palette
    ASSERT_EQ(part.skinPalette().size(), 2u);
    const Vec3 expected = Vec3(0, 1, 0) + bend * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(Vec3(part.skinPalette()[1] * Vec4(0, 2, 0, 1)), expected), 0, 1e-5f);
    // Made once per pose: a later move shows from the next frame on.
    r.NodeEntity(2)->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    EXPECT_NEAR(glm::distance(Vec3(part.skinPalette()[1] * Vec4(0, 2, 0, 1)), expected), 0, 1e-5f);
    t.Step(0.1);
    EXPECT_NEAR(glm::distance(Vec3(part.skinPalette()[1] * Vec4(0, 2, 0, 1)), Vec3(0, 2, 0)), 0, 1e-5f);
}

TEST_F(ModelRendererTest, ASceneNamesTheModelFileAndEveryUserSharesOneCopy) {
    const std::string scene = R"({"entities": [
        {"name": "A", "components": [{"type": "ModelRenderer", "model": "arm.glb"}]},
        {"name": "B", "components": [{"type": "ModelRenderer", "model": "arm.glb", "castShadows": false}]}]})";
    SceneParser parser;
    ParsedTree tree;
    std::string error;
    ASSERT_TRUE(parser.Parse("test scene", scene, tree, error)) << error;
    t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
    Ref<Entity> a = t.world.Find("/A"), b = t.world.Find("/B");
    ASSERT_TRUE(a && b);
    const auto& ra = a->RequireComponent<ModelRenderer>();
    const auto& rb = b->RequireComponent<ModelRenderer>();
    ASSERT_NE(ra.loaded(), nullptr);
    EXPECT_EQ(ra.loaded(), rb.loaded());
    EXPECT_TRUE(a->FindChild("Shoulder/Elbow"));
    EXPECT_FALSE(b->FindChild("Arm")->RequireComponent<MeshRenderer>().castShadows);
    EXPECT_EQ(t.Errors(), 0u);
}

// The animator's states play the model's clips: at the state's normalised time, blended halfway
// through a crossfade, and the rest pose (with the procedural pose kept) where the model lacks the clip.
TEST_F(ModelRendererTest, AnimatorStatesPlayTheModelsClips) {
    const std::string asset = R"({"layers": [{"name": "Base", "default": "Bend", "states": [
        {"name": "Bend", "length": 2, "loop": true, "clip": "Bend", "pose": "bend"},
        {"name": "Lift", "length": 1, "loop": true, "clip": "Lift"},
        {"name": "Wave", "length": 1, "loop": true, "clip": "Wave", "pose": "wave"},
        {"name": "Still", "length": 1, "pose": "still"}]}]})";
    struct Expected {
        const char* clip;
        float time;  // [seconds into the clip]
    };
    const struct {
        const char* name;
        float played;            // seconds in `from` before the fade (or the whole run)
        const char* to;          // crossfade target over 0.4 s, or null
        Expected a, b;           // the clips at their times; b blended in by half when fading
        const char* procedural;  // the procedural pose still drawn, or "" when the clip plays
    } cases[] = {
        {"Bend at a quarter of its state", 0.5f, nullptr, {"Bend", 0.25f}, {}, ""},
        {"Bend looped into its second lap", 2.6f, nullptr, {"Bend", 0.3f}, {}, ""},
        {"halfway from Bend to Lift", 0.5f, "Lift", {"Bend", 0.35f}, {"Lift", 0.2f}, ""},
        {"a clip the model lacks", 0.5f, "Wave", {"Bend", 0.35f}, {nullptr, 0}, "wave"},
        {"a state without a clip", 0.5f, "Still", {"Bend", 0.35f}, {nullptr, 0}, "still"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entity& hero = t.Create("Hero");
        auto& animator = hero.AddComponent<Animator>();
        animator.SetController(AnimatorController::Parse("test.json", asset));
        animator.Play("Bend");
        Entity& body = t.Create("Model", &hero);
        auto& r = body.AddComponent<ModelRenderer>();
        r.model = "arm.glb";
        ASSERT_TRUE(r.Build());
        const Model& m = *r.loaded();
        t.Step(c.played);
        float blend = 0;
        if (c.to) {
            animator.CrossFade(c.to, 0.4f);
            t.Step(0.2);
            blend = 0.5f;
            EXPECT_NEAR(animator.Pose().blend, blend, 1e-4f);
        }
        std::vector<NodePose> expected = m.RestPose(), faded = m.RestPose();
        ClipSampler::Sample(*m.FindClip(c.a.clip), c.a.time, false, expected);
        if (c.b.clip) ClipSampler::Sample(*m.FindClip(c.b.clip), c.b.time, false, faded);
        for (int node = 1; node < 3; ++node) {
            SCOPED_TRACE(m.nodes[node].name);
            const NodePose& e = expected[node];
            const Transform& got = r.NodeEntity(node)->transform();
            const Quat rotation = Math::Slerp(e.rotation, faded[node].rotation, blend);
            EXPECT_LT(Math::Angle(got.localRotation(), rotation), 0.01f);
            EXPECT_NEAR(
                glm::distance(got.localPosition(), glm::mix(e.translation, faded[node].translation, blend)),
                0, 1e-4f);
        }
        const MeshRenderer& part = r.NodeEntity(0)->RequireComponent<MeshRenderer>();
        const AnimatorPose drawn = ModelRenderer::ProceduralShare(animator.Pose(), part.clipSource.get());
        EXPECT_EQ(c.to ? drawn.nextPose : drawn.pose, c.procedural);
        t.world.Destroy(hero);
        t.Step(0.01);
    }
    EXPECT_EQ(t.Errors(), 0u);
}

// A second layer goes over the first: by its weight, only on the nodes of its mask, replacing the
// pose or adding its clip's change from rest; in a state without a clip it shows nothing.
// The arm's clips turn the shoulder and the elbow; its root node no clip moves is posed once, then
// left where whoever moves it puts it.
TEST_F(ModelRendererTest, ANodeNoClipMovesIsLeftWhereItsOwnerPutsIt) {
    const std::string asset = R"({"layers": [{"name": "Base", "default": "Bend", "states": [
        {"name": "Bend", "length": 2, "loop": true, "clip": "Bend"}]}]})";
    Entity& hero = t.Create("Hero");
    auto& animator = hero.AddComponent<Animator>();
    animator.SetController(AnimatorController::Parse("test.json", asset));
    animator.Play("Bend");
    auto& r = t.Create("Model", &hero).AddComponent<ModelRenderer>();
    r.model = "arm.glb";
    ASSERT_TRUE(r.Build());
    const Model& m = *r.loaded();
    t.Step(0.1);
    Transform& root = r.NodeEntity(0)->transform();
    EXPECT_NEAR(glm::distance(root.localPosition(), m.nodes[0].rest.translation), 0, 1e-6f);
    root.SetLocalPosition({0, 3, 0});
    t.Step(0.4);
    EXPECT_NEAR(glm::distance(root.localPosition(), Vec3(0, 3, 0)), 0, 1e-6f);
    // The elbow goes on playing the clip: half a second into a 2-s state is a quarter of it.
    std::vector<NodePose> expected = m.RestPose();
    ClipSampler::Sample(*m.FindClip("Bend"), 0.25f, false, expected);
    EXPECT_LT(Math::Angle(r.NodeEntity(2)->transform().localRotation(), expected[2].rotation), 0.01f);
}

TEST_F(ModelRendererTest, UpperLayersBlendOverTheFirstByWeightAndMask) {
    const struct {
        const char* name;
        const char* layer;  // the second layer's settings
        const char* state;  // its state
        float shoulder;     // share of Lift's shoulder turn shown
        float elbow;        // share of Bend's elbow turn kept
    } cases[] = {
        {"override, whole body, half weight", R"("weight": 0.5)", "Lift", 0.5f, 0.5f},
        {"override masked to the elbow", R"("mask": ["Elbow"])", "Lift", 0, 0},
        {"override masked to the shoulder (and the elbow under it)", R"("mask": ["Shoulder"])", "Lift", 1, 0},
        {"additive", R"("blending": "additive")", "Lift", 1, 1},
        {"a state without a clip", R"("weight": 1)", "None", 0, 1},
    };
    std::vector<NodePose> bend, lift;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string asset = std::string(R"({"layers": [
            {"states": [{"name": "Bend", "length": 1, "loop": true, "clip": "Bend"}]},
            {)") + c.layer + R"(, "default": ")" +
                                  c.state + R"(", "states": [
              {"name": "None", "loop": true}, {"name": "Lift", "length": 1, "loop": true, "clip": "Lift"}]}]})";
        Entity& hero = t.Create("Hero");
        auto& animator = hero.AddComponent<Animator>();
        animator.SetController(AnimatorController::Parse("layers.json", asset));
        auto& r = hero.AddComponent<ModelRenderer>();
        r.model = "arm.glb";
        ASSERT_TRUE(r.Build());
        const Model& m = *r.loaded();
        animator.Advance(0.5f);
        bend = lift = m.RestPose();
        ClipSampler::Sample(*m.FindClip("Bend"), 0.5f, false, bend);
        ClipSampler::Sample(*m.FindClip("Lift"), 0.5f, false, lift);
        std::vector<NodePose> out;
        ASSERT_TRUE(r.EvaluatePose(animator, out));
        const Quat shoulder = Math::Slerp(bend[1].rotation, lift[1].rotation, c.shoulder);
        const Quat elbow = Math::Slerp(m.nodes[2].rest.rotation, bend[2].rotation, c.elbow);
        EXPECT_LT(Math::Angle(out[1].rotation, shoulder), 0.01f);
        EXPECT_LT(Math::Angle(out[2].rotation, elbow), 0.01f);
        t.world.Destroy(hero);
        t.Step(0.01);
    }
    EXPECT_EQ(t.Errors(), 0u);
}

// An attached entity rides its node as the clip moves it, at its offset along the node's axes, and
// stays put where the node is missing.
TEST_F(ModelRendererTest, AnAttachmentFollowsItsNodeAsTheClipMovesIt) {
    Entity& hero = t.Create("Hero");
    hero.transform().SetPosition({3, 0, 0});
    auto& animator = hero.AddComponent<Animator>();
    animator.SetController(AnimatorController::Parse(
        "bend.json",
        R"({"layers": [{"states": [{"name": "Bend", "length": 1, "loop": true, "clip": "Bend"}]}]})"));
    Entity& body = t.Create("Model", &hero);
    auto& r = body.AddComponent<ModelRenderer>();
    r.model = "arm.glb";
    ASSERT_TRUE(r.Build());
    Entity& gun = t.Create("Gun", &hero);
    auto& attached = gun.AddComponent<NodeAttachment>();
    attached.model = &body;
    attached.node = "Elbow";
    attached.offset = {0, 1, 0};
    Entity& lost = t.Create("Lost", &hero);
    lost.transform().SetPosition({9, 9, 9});
    auto& nowhere = lost.AddComponent<NodeAttachment>();
    nowhere.model = &body;
    nowhere.node = "Wrist";
    for (float at : {0.25f, 0.75f}) {
        SCOPED_TRACE(at);
        t.Step(0.25);
        t.Step(0.0001f);  // the attachment reads the pose this frame's animation left
        const Transform& elbow = r.NodeEntity(2)->transform();
        EXPECT_NEAR(
            glm::distance(gun.transform().position(), elbow.position() + elbow.rotation() * Vec3(0, 1, 0)), 0,
            1e-4f);
        EXPECT_LT(Math::Angle(gun.transform().rotation(), elbow.rotation()), 1e-3f);
        EXPECT_GT(Math::Angle(elbow.localRotation(), Quat(1, 0, 0, 0)), 0.1f) << "the clip bends the elbow";
    }
    EXPECT_EQ(lost.transform().position(), Vec3(9, 9, 9));
    EXPECT_EQ(t.Errors(), 0u);
}

// Reads a node's local rotation in its own OnLateFrame.
class NodeReader : public Behaviour {
public:
    const Entity* node = nullptr;
    Quat seen{1, 0, 0, 0};
    void OnLateFrame() override { seen = node->transform().localRotation(); }
};

TEST_F(ModelRendererTest, ModelsArePosedBeforeTheLateFrameSoAnEarlierReaderSeesThisFramesPose) {
    Entity& hero = t.Create("Hero");
    auto& animator = hero.AddComponent<Animator>();
    animator.SetController(AnimatorController::Parse(
        "bend.json",
        R"({"layers": [{"states": [{"name": "Bend", "length": 1, "loop": true, "clip": "Bend"}]}]})"));
    // Made before the model, so its OnLateFrame runs first.
    auto& reader = t.Create("Reader").AddComponent<NodeReader>();
    Entity& body = t.Create("Model", &hero);
    auto& r = body.AddComponent<ModelRenderer>();
    r.model = "arm.glb";
    ASSERT_TRUE(r.Build());
    reader.node = r.NodeEntity(2);
    Quat before = reader.node->transform().localRotation();
    for (int frame = 0; frame < 3; ++frame) {
        t.Step(0.1);
        const Quat now = reader.node->transform().localRotation();
        EXPECT_GT(Math::Angle(now, before), 1e-3f) << "the clip bends the elbow further each frame";
        EXPECT_EQ(reader.seen, now);
        before = now;
    }
}

// The pass shares a crowd's models out over the pool's threads; the nodes end where posing them
// one by one on the main thread puts them, for models with their own animators, models sharing
// one, and a model nested in another's node (posed after the rest).
TEST_F(ModelRendererTest, ACrowdPosedOnSeveralThreadsEndsWhereOneThreadPutsIt) {
    const std::string asset = R"({"parameters": [{"name": "Lift", "type": "bool"}],
        "layers": [{"name": "Base", "default": "Bend", "states": [
            {"name": "Bend", "length": 2, "loop": true, "clip": "Bend"},
            {"name": "Lift", "length": 1, "loop": true, "clip": "Lift"}],
            "transitions": [{"from": "Bend", "to": "Lift", "duration": 0.3,
                             "conditions": [{"parameter": "Lift"}]}]}]})";
    WorkerPool& pool = WorkerPool::Shared();
    const int helpers = pool.helpers();
    pool.SetHelpers(3);
    struct Crowd {
        std::vector<ModelRenderer*> models;
        std::vector<Animator*> animators;
    };
    auto build = [&](test::TestWorld& w, size_t shareFrom) {
        Crowd c;
        ModelPoses::Of(w.world).SetShareFrom(shareFrom);
        for (int i = 0; i < 24; ++i) {
            Entity& squad = w.Create("Squad");
            auto& animator = squad.AddComponent<Animator>();
            animator.SetController(AnimatorController::Parse("crowd.json", asset));
            animator.speed = 0.37f + 0.113f * static_cast<float>(i);  // no two alike, none a whole lap
            c.animators.push_back(&animator);
            // Every third squad has two bodies on its one animator.
            for (int k = 0; k < (i % 3 == 0 ? 2 : 1); ++k) {
                auto& r = w.Create("Body", &squad).AddComponent<ModelRenderer>();
                r.model = "arm.glb";
                EXPECT_TRUE(r.Build());
                c.models.push_back(&r);
            }
        }
        // A model carried on the first body's elbow.
        auto& carried = w.Create("Carried", c.models[0]->NodeEntity(2)).AddComponent<ModelRenderer>();
        carried.model = "arm.glb";
        EXPECT_TRUE(carried.Build());
        c.models.push_back(&carried);
        return c;
    };
    test::TestWorld other;
    Assets::SetRoot(dir_);  // a test world points the assets at the game's
    Crowd shared = build(t, 1), alone = build(other, 1000);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 10)
            for (size_t i = 0; i < shared.animators.size(); i += 2) {
                shared.animators[i]->SetBool("Lift", true);
                alone.animators[i]->SetBool("Lift", true);
            }
        t.Step(1.0 / 30);
        other.Step(1.0 / 30);
        EXPECT_TRUE(ModelPoses::Of(t.world).lastShared());
        EXPECT_FALSE(ModelPoses::Of(other.world).lastShared());
        // Sixteen squads have one body: those read their animators on any thread; the rest (two
        // bodies on one animator, or three with the carried one) read them on the main thread.
        EXPECT_EQ(ModelPoses::Of(t.world).lastReadOnThreads(), 16u);
        EXPECT_EQ(ModelPoses::Of(other.world).lastReadOnThreads(), 0u);
    }
    size_t moved = 0, differ = 0;
    for (size_t m = 0; m < shared.models.size(); ++m) {
        bool anyMoved = false;
        for (int node = 0; node < 3; ++node) {
            const Transform& a = shared.models[m]->NodeEntity(node)->transform();
            const Transform& b = alone.models[m]->NodeEntity(node)->transform();
            differ += a.localRotation() != b.localRotation() || a.localPosition() != b.localPosition();
            anyMoved |=
                Math::Angle(a.localRotation(), shared.models[m]->loaded()->nodes[node].rest.rotation) > 1e-3f;
        }
        moved += anyMoved;
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(moved, shared.models.size()) << "the clips bend every model, the carried one too";
    pool.SetHelpers(helpers);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(ModelRendererTest, OnlyModelsWithAnAnimatorCountTowardsSharingThePass) {
    // Forty still props and ten animated bodies: with sharing from 20 models, the pass stays on the
    // main thread until ten more animated bodies join.
    ModelPoses& poses = ModelPoses::Of(t.world);
    poses.SetShareFrom(20);
    auto add = [&](bool animated) {
        Entity& e = t.Create(animated ? "Body" : "Prop");
        if (animated)
            e.AddComponent<Animator>().SetController(AnimatorController::Parse("bend.json", R"({"layers": [
                {"name": "Base", "default": "Bend", "states": [{"name": "Bend", "length": 2, "clip": "Bend"}]}]})"));
        auto& r = t.Create("Model", &e).AddComponent<ModelRenderer>();
        r.model = "arm.glb";
        EXPECT_TRUE(r.Build());
    };
    for (int i = 0; i < 40; ++i) add(false);
    for (int i = 0; i < 10; ++i) add(true);
    t.Step(1.0 / 30);
    EXPECT_EQ(poses.size(), 50u);
    EXPECT_FALSE(poses.lastShared());
    for (int i = 0; i < 10; ++i) add(true);
    t.Step(1.0 / 30);
    EXPECT_TRUE(poses.lastShared() || WorkerPool::Shared().helpers() == 0);
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(ModelRendererTest, ABrokenModelLogsItsNameAndShowsNothing) {
    Entity& e = t.Create("Enemy");
    auto& r = e.AddComponent<ModelRenderer>();
    r.model = "broken.glb";
    EXPECT_FALSE(r.Build());
    EXPECT_EQ(e.childCount(), 0u);
    EXPECT_EQ(r.loaded(), nullptr);
    ASSERT_EQ(t.Errors(), 1u);
    EXPECT_TRUE(t.log.Contains("/Enemy: model ")) << t.log.Lines().back().text;
    EXPECT_TRUE(t.log.Contains("broken.glb: node")) << t.log.Lines().back().text;
}

TEST_F(ModelRendererTest, PartNamesThatDoNotResolveSayWhy) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"arm.glb#5", "has no part 5 (1 parts)"},
        {"arm.glb#x", "expected a model file and a part number"},
        {"arm.glb#", "expected a model file and a part number"},
        {"missing.glb#0", "missing.glb: cannot be read"},
        {"broken.glb#0", "is its own ancestor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        std::string error;
        EXPECT_FALSE(Mesh::Load(c.name, m, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ib
