// How the renderer submits a frame: what it culls, how it batches repeated meshes, which detail it
// picks for far model parts, and that none of it changes the picture. Real frames offscreen, in an
// OpenGL 3.3 core and an OpenGL ES 3.0 context.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};

// Keeps the GL driver loaded across windows (see RenderGlTest.cpp), for the leak checker.
void KeepGlDriverLoaded() {
    static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kept;
}

class RenderBatch : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 160;
        o.height = 120;
        o.hidden = true;
        o.highDpi = false;
        o.vsync = false;
        o.targetFps = 0;
        o.gles = GetParam();
        try {
            window_ = std::make_unique<Window>(o);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no GL context here: " << e.what();
        }
        KeepGlDriverLoaded();
        t_ = std::make_unique<test::TestWorld>();
        renderer_ = &t_->world.AddService(std::make_unique<Renderer>());
        renderer_->SetShadowMapSize(512);
        auto& sky = t_->Create("Sky").AddComponent<Atmosphere>();
        sky.skyTop = sky.skyHorizon = sky.skyBottom = kSky;
        sky.fog = false;
        camera_ = &t_->Create("Camera");
        camera_->SetTag("MainCamera");
        camera_->transform().SetPosition({0, 0, -5});
        camera_->AddComponent<Camera>();
    }
    void TearDown() override {
        t_.reset();  // the renderer's GL objects go before the context
        window_.reset();
    }

    MeshRenderer& Add(const std::string& name, const char* mesh, Vec3 at, Color color) {
        Entity& e = t_->Create(name);
        e.transform().SetLocalPosition(at);
        auto& r = e.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.color = color;
        return r;
    }
    Light& AddSun() {
        Entity& sun = t_->Create("Sun");
        sun.transform().SetEulerAngles({90, 0, 0});  // straight down
        return sun.AddComponent<Light>();
    }
    const RenderStats& Frame() {
        t_->Step(0.02);
        return renderer_->stats();
    }
    // 3D draws only: the overlay passes draw nothing here, but count apart anyway.
    int MeshDraws() { return renderer_->stats().drawCalls - renderer_->stats().overlayDrawCalls; }

    std::unique_ptr<Window> window_;
    std::unique_ptr<test::TestWorld> t_;
    Renderer* renderer_ = nullptr;
    Entity* camera_ = nullptr;
};

TEST_P(RenderBatch, OnlyWhatTheViewTouchesIsDrawn) {
    // Half the view is 5 × tan 30° × 4/3 ≈ 3.85 m wide at the boxes' depth.
    Add("Ahead", "box", {0, 0, 0}, Color::Green());
    MeshRenderer& other = Add("Other", "box", {-30, 0, 0}, Color::Red());
    EXPECT_EQ(Frame().instances, 2);
    EXPECT_EQ(renderer_->stats().litInstances, 1) << "far to the left: culled";
    // Straddling the left edge: drawn, and its right half shows at the edge of the screen.
    other.transform().SetLocalPosition({-4.0f, 0, 0});
    EXPECT_EQ(Frame().litInstances, 2);
    const auto edge = renderer_->ReadPixel(2, Screen::height() / 2);
    EXPECT_GT(edge[0], 120) << int(edge[0]) << "," << int(edge[1]) << "," << int(edge[2]);
    EXPECT_LT(edge[2], 60);
    // Behind the eye.
    other.transform().SetLocalPosition({0, 0, -10});
    EXPECT_EQ(Frame().litInstances, 1);
}

TEST_P(RenderBatch, ShadowCastersAreCulledToTheLightsVolumeNotToTheView) {
    AddSun().shadowDistance = 20;
    camera_->transform().SetPosition({0, 5, -5});
    camera_->transform().LookAt({0, 0, 0});
    Add("Seen", "box", {0, 0.5f, 0}, Color::Green());
    Add("Overhead", "box", {0, 0.5f, -9}, Color::Red());  // behind the camera, inside the map's square
    Add("Far", "box", {500, 0.5f, 0}, Color::Red());
    const RenderStats& s = Frame();
    EXPECT_EQ(s.litInstances, 1);
    EXPECT_EQ(s.shadowInstances, 2) << "an unseen caster near the view still casts; a far one does not";
}

struct Crowd {
    const char* name;
    int boxes, spheres;
};

TEST_P(RenderBatch, RepeatedMeshesDrawOnceEachWhateverTheirNumber) {
    AddSun();
    camera_->transform().SetPosition({0, 12, -12});
    camera_->transform().LookAt({0, 0, 0});
    const Crowd crowds[] = {{"one of each", 1, 1}, {"forty boxes, ten spheres", 40, 10}};
    for (const Crowd& c : crowds) {
        SCOPED_TRACE(c.name);
        std::vector<Entity*> made;
        // Interleaved and in several colours: sorting brings each mesh's instances together.
        for (int i = 0; i < std::max(c.boxes, c.spheres); ++i) {
            const float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) - 2;
            const Color tint{0.2f + 0.08f * static_cast<float>(i % 10), 0.5f, 0.3f, 1};
            if (i < c.boxes) made.push_back(&Add("Box", "box", {x, 0.5f, z}, tint).entity());
            if (i < c.spheres) made.push_back(&Add("Ball", "sphere", {x, 1.5f, z}, tint).entity());
        }
        const RenderStats& s = Frame();
        EXPECT_EQ(s.litInstances, c.boxes + c.spheres);
        EXPECT_EQ(s.shadowInstances, c.boxes + c.spheres);
        EXPECT_EQ(MeshDraws(), 4) << "one draw per mesh in the shadow map and in the view";
        for (Entity* e : made) t_->world.Destroy(*e);
        t_->Step(0.02);
    }
}

// The sphere around a model part's vertices, as the renderer takes it (about their box's centre).
struct PartSphere {
    Vec3 centre{0, 0, 0};
    float radius = 0;
};
PartSphere SphereOf(const Mesh& mesh) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Mesh::Vertex& v : mesh.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    PartSphere s{(lo + hi) * 0.5f, 0};
    for (const Mesh::Vertex& v : mesh.vertices)
        s.radius = std::max(s.radius, glm::distance(v.position, s.centre));
    return s;
}

TEST_P(RenderBatch, ModelPartsDrawCoarserCopiesTheSmallerTheyShow) {
    std::string error;
    const auto rock = ModelLoader::Shared("rock.glb", error);
    ASSERT_TRUE(rock) << error;
    const Model::Part& part = rock->parts.at(0);
    ASSERT_GT(part.lod.triangleCount(), part.coarse.triangleCount());
    ASSERT_GT(part.coarse.triangleCount(), 0u);
    const PartSphere sphere = SphereOf(part.mesh);
    Entity& e = t_->Create("Rock");
    auto& model = e.AddComponent<ModelRenderer>();
    model.model = "rock.glb";
    model.castShadows = false;  // the view's draws alone
    ASSERT_TRUE(model.Build());
    // Its diameter as a share of the view's height (60° high): the full mesh from a tenth, the
    // simplified one down to 3 %, the coarse one below.
    struct Case {
        float share;
        size_t triangles;
        int simplified;
    };
    const Case cases[] = {{0.3f, part.mesh.triangleCount(), 0},
                          {0.06f, part.lod.triangleCount(), 1},
                          {0.012f, part.coarse.triangleCount(), 1}};
    const float scale = 1 / std::tan(30 * Math::Deg2Rad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        const float distance = sphere.radius * scale / c.share;
        e.transform().SetPosition(Vec3(0, 0, -5 + distance) - sphere.centre);
        const RenderStats& s = Frame();
        EXPECT_EQ(s.litInstances, 1);
        EXPECT_EQ(s.lodInstances, c.simplified);
        EXPECT_EQ(s.triangles, static_cast<int64_t>(c.triangles));
    }
}

TEST_P(RenderBatch, SkinnedPartsTakeTheirDetailFromTheirOwnSizeAndCastCoarseShadows) {
    std::string error;
    const auto soldier = ModelLoader::Shared("soldier.glb", error);
    ASSERT_TRUE(soldier) << error;
    size_t full = 0, coarse = 0;
    float largest = 0;
    for (const Model::Part& part : soldier->parts) {
        ASSERT_TRUE(part.skinned);
        full += part.mesh.triangleCount();
        coarse += part.coarse.triangleCount();
        largest = std::max(largest, SphereOf(part.mesh).radius);
    }
    ASSERT_LT(coarse, full);
    Entity& e = t_->Create("Soldier");
    auto& model = e.AddComponent<ModelRenderer>();
    model.model = "soldier.glb";
    model.castShadows = false;
    ASSERT_TRUE(model.Build());
    // 8 % of the view's height at rest: every part draws a simplified copy, although the wider
    // sphere a posed body is culled by would reach past a tenth.
    const float scale = 1 / std::tan(30 * Math::Deg2Rad);
    e.transform().SetPosition({0, -1, -5 + largest * scale / 0.08f});
    const RenderStats& far = Frame();
    ASSERT_EQ(far.litInstances, static_cast<int64_t>(soldier->parts.size()));
    EXPECT_EQ(far.lodInstances, far.litInstances);

    // Close by, in sunlight: the view draws the full meshes, the shadow map the coarse copies, a
    // soldier being a few dozen of its texels across. A rigid caster beside it keeps the detail the
    // view's distance gives it.
    AddSun().shadowDistance = 20;
    e.transform().SetPosition({0, -1, 0});
    const int64_t unshadowed = Frame().triangles;
    EXPECT_EQ(unshadowed, static_cast<int64_t>(full));
    model.castShadows = true;
    ASSERT_TRUE(model.Build());
    const RenderStats lit = Frame();
    EXPECT_EQ(lit.shadowInstances, static_cast<int64_t>(soldier->parts.size()));
    EXPECT_EQ(lit.triangles - unshadowed, static_cast<int64_t>(coarse));
    const auto rock = ModelLoader::Shared("rock.glb", error);
    ASSERT_TRUE(rock) << error;
    Entity& prop = t_->Create("Rock");
    prop.transform().SetPosition({1.5f, -1, 0});
    auto& rockModel = prop.AddComponent<ModelRenderer>();
    rockModel.model = "rock.glb";
    ASSERT_TRUE(rockModel.Build());
    const Model::Part& rockPart = rock->parts.at(0);
    const int64_t rockShadow =
        Frame().triangles - lit.triangles - static_cast<int64_t>(rockPart.mesh.triangleCount());
    EXPECT_GT(rockShadow, static_cast<int64_t>(rockPart.coarse.triangleCount()))
        << "the rock, whole in the view, casts with more than its coarse copy";
    EXPECT_EQ(t_->Errors(), 0u);
}

TEST_P(RenderBatch, SkinnedModelsAreCulledAndInstancedLikeTheRest) {
    // Three soldiers ahead and one far to the side: skinned parts are culled by their posed reach,
    // and the seen ones share one draw per part, their joints side by side in the palette block.
    const Vec3 at[] = {{-1.5f, -1, 2}, {0, -1, 2}, {1.5f, -1, 2}, {-60, -1, 2}};
    for (const Vec3& p : at) {
        Entity& e = t_->Create("Soldier");
        e.transform().SetPosition(p);
        auto& model = e.AddComponent<ModelRenderer>();
        model.model = "soldier.glb";
        model.castShadows = false;  // the view's draws alone
        ASSERT_TRUE(model.Build());
    }
    const RenderStats& s = Frame();
    ASSERT_EQ(s.instances % 4, 0);
    const int64_t parts = s.instances / 4;
    ASSERT_GT(parts, 0);
    EXPECT_EQ(s.litInstances, 3 * parts);
    EXPECT_EQ(s.shadowInstances, 0);
    EXPECT_EQ(MeshDraws(), parts);
    // Turned away, the camera sees none of them.
    camera_->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(Frame().litInstances, 0);
    EXPECT_EQ(MeshDraws(), 0);
    EXPECT_EQ(t_->Errors(), 0u);
}

// A small scene of repeated and mixed meshes, colours, a see-through pane and shadows, drawn
// batched (sorted, instanced, culled) and the plain way (a draw per mesh in enabling order, nothing
// culled): the two pictures match.
TEST_P(RenderBatch, SortingInstancingAndCullingLeaveThePictureAsItWas) {
    AddSun().shadowDistance = 20;
    camera_->transform().SetPosition({0, 6, -8});
    camera_->transform().LookAt({0, 0.5f, 0});
    Add("Ground", "plane", {0, 0, 0}, {0.4f, 0.7f, 0.3f, 1}).castShadows = false;
    const char* meshes[] = {"box", "sphere", "cylinder", "box", "cone", "sphere", "box", "capsule"};
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(i % 4) * 1.6f - 2.4f, z = static_cast<float>(i / 4) * 1.6f - 1.6f;
        const Color c{0.3f + 0.15f * static_cast<float>(i % 5), 0.25f + 0.1f * static_cast<float>(i % 3),
                      0.9f - 0.1f * static_cast<float>(i % 7), 1};
        Add("Thing" + std::to_string(i), meshes[i % 8], {x, 0.5f, z}, c)
            .transform()
            .SetLocalScale(Vec3(0.8f));
    }
    Add("Pane", "box", {0, 1.2f, -2.5f}, {1, 1, 1, 0.5f}).transform().SetLocalScale({4, 1.5f, 0.1f});
    Add("Outside", "sphere", {40, 0.5f, 0}, Color::Red());
    Add("Edge", "box", {-5.5f, 0.5f, 0}, {0.9f, 0.2f, 0.2f, 1});  // half in the view
    // Skinned soldiers, each bent its own way: batched, their joints share one block.
    for (int i = 0; i < 3; ++i) {
        Entity& e = t_->Create("Soldier" + std::to_string(i));
        e.transform().SetPosition({-2.0f + 2.0f * static_cast<float>(i), 0, 2.5f});
        e.transform().SetEulerAngles({0, 180, 0});
        auto& model = e.AddComponent<ModelRenderer>();
        model.model = "soldier.glb";
        ASSERT_TRUE(model.Build());
        for (int node = 1; node < 8; ++node)
            if (Entity* joint = model.NodeEntity(node))
                joint->transform().SetLocalRotation(
                    Math::AngleAxis(25.0f * static_cast<float>(i + 1), Axis::Right));
    }
    std::vector<uint8_t> batched, plain;
    const RenderStats s = Frame();
    renderer_->ReadPixels(batched);
    renderer_->SetBatching(false);
    const RenderStats p = Frame();
    renderer_->ReadPixels(plain);
    EXPECT_LT(s.drawCalls, p.drawCalls / 2) << "batching draws far fewer calls";
    EXPECT_LT(s.litInstances, p.litInstances) << "and culls what the view misses";
    ASSERT_EQ(batched.size(), plain.size());
    // Rasterisers may round a sample differently when the draw order changes; nothing more.
    int off = 0, worst = 0;
    for (size_t i = 0; i < batched.size(); ++i) {
        if (i % 4 == 3) continue;
        const int d = std::abs(int(batched[i]) - int(plain[i]));
        worst = std::max(worst, d);
        if (d > 2) ++off;
    }
    EXPECT_LE(off, Screen::width() * Screen::height() / 500)
        << "channels more than 2 steps off; the worst by " << worst;
}

std::string ContextName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "GLES30" : "GL33";
}
INSTANTIATE_TEST_SUITE_P(Contexts, RenderBatch, testing::Bool(), ContextName);

}  // namespace
