// The GL renderer drawing real frames offscreen, in an OpenGL 3.3 core and an OpenGL ES 3.0 context.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Gizmos.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/GlbBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/OverlayPass.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Checks the renderer by building small scenes in a real hidden window, stepping the world and
// reading back the pixels it drew. The RenderGl fixture opens the window first, then the world
// with the renderer as a service, a one-colour sky and a main camera; tests add entities to that.
// A frame is drawn only when the world steps, so changes show up after the next Step, and plain
// ReadPixel calls after it look at the same frame. Teardown runs in the opposite order and puts
// back the asset root when a test swapped it. Window event tests reuse the fixture in the desktop
// context alone.
constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};
using Pixel = std::array<uint8_t, 4>;

// Within a few steps of 255 × the colour.
testing::AssertionResult Near(const Pixel& p, const Color& c, int tolerance = 3) {
    // Colours are scaled to bytes without any gamma step: kSky becomes 51, 102, 204. Alpha is not
    // compared.
    const float want[3] = {c.r * 255, c.g * 255, c.b * 255};
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[static_cast<size_t>(i)] - want[i]) > static_cast<float>(tolerance))
            return testing::AssertionFailure()
                   << "pixel " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << " is not " << want[0]
                   << "," << want[1] << "," << want[2];
    return testing::AssertionSuccess();
}
// Wide limits, so a red surface passes at many brightnesses, while white or the sky (51, 102, 204)
// fails on the other channels.
bool Reddish(const Pixel& p) {
    return p[0] > 120 && p[1] < 40 && p[2] < 40;
}
bool Greenish(const Pixel& p) {
    return p[1] > 120 && p[0] < 40 && p[2] < 40;
}

// Keeps the GL driver loaded once a window has opened: the leak checker at exit then still knows
// whose allocations it sees (Mesa's, suppressed) instead of finding frames of unloaded libraries.
void KeepGlDriverLoaded() {
    // A function-local static runs this once per process, and nothing unloads the library again.
    // The && skips the load if the video subsystem did not start.
    static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kept;
}

class RenderGl : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The last argument, 0, leaves a driver already set in the environment alone. It has to
        // come before the window, since SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
        WindowOptions o;
        // Some tests read fixed pixels, such as (80, 60) for the centre, so a new size means
        // changing those too.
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
            // The skip returns from SetUp with the world and renderer still null. The test body
            // does not run, but TearDown does, and resetting empty pointers is harmless.
            GTEST_SKIP() << "no GL context here: " << e.what();
        }
        KeepGlDriverLoaded();
        t_ = std::make_unique<test::TestWorld>();
        // The world owns the renderer; renderer_ only borrows it and dangles once t_ is reset.
        renderer_ = &world().AddService(std::make_unique<Renderer>());
        // ShadowsOffAndARenderScaleChangeThePasses expects to find this size in the stats.
        renderer_->SetShadowMapSize(512);
        auto& sky = t_->Create("Sky").AddComponent<Atmosphere>();
        // With three equal sky colours and no fog, a background pixel is kSky wherever it lies, so
        // tests can compare it exactly.
        sky.skyTop = sky.skyHorizon = sky.skyBottom = kSky;
        sky.fog = false;
        camera_ = &t_->Create("Camera");
        camera_->SetTag("MainCamera");
        // The camera is left unturned and looks along +z, so a mesh at the origin sits mid-screen,
        // 5 m away.
        camera_->transform().SetPosition({0, 0, -5});
        camera_->AddComponent<Camera>();
    }
    void TearDown() override {
        t_.reset();  // the renderer's GL objects go before the context
        window_.reset();
        // Only ShowArm sets modelDir_. The asset root and the shared models outlive the fixture,
        // so they are put back before the folder goes; otherwise later tests would look for assets
        // in a deleted directory.
        if (!modelDir_.empty()) {
            ModelLoader::ClearShared();
            Assets::SetRoot(IB_BUILD_ASSETS_DIR);
            std::filesystem::remove_all(modelDir_);
        }
    }

    World& world() { return t_->world; }
    MeshRenderer& Add(const char* name, const char* mesh, Vec3 at, Color color, Entity* parent = nullptr) {
        Entity& e = t_->Create(name, parent);
        e.transform().SetLocalPosition(at);
        auto& r = e.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.color = color;
        return r;
    }
    // The two-bone test arm (red at the bottom, blue at the top, white material) from a model file,
    // 1 below the centre and turned so its front faces the camera.
    ModelRenderer& ShowArm(const std::function<void(test::GlbBuilder&)>& change = nullptr) {
        auto arm = test::GlbBuilder::Arm();
        if (change) change(arm);
        arm.doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1, 1, 1, 1};
        arm.doc["materials"][0]["emissiveFactor"] = {0, 0, 0};
        modelDir_ = std::filesystem::temp_directory_path() / ("ib_render_model_" + std::to_string(getpid()));
        std::filesystem::create_directories(modelDir_ / "models");
        const auto bytes = arm.Bytes();
        std::ofstream(modelDir_ / "models" / "arm.glb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Assets::SetRoot(modelDir_);
        ModelLoader::ClearShared();
        Entity& e = t_->Create("Arm");
        e.transform().SetPosition({0, -1, 0});
        e.transform().SetEulerAngles({0, 180, 0});
        auto& model = e.AddComponent<ModelRenderer>();
        model.model = "arm.glb";
        EXPECT_TRUE(model.Build());
        return model;
    }
    // Only an even ambient light of `ambient` (no sun, no shadows), so every channel's way is known.
    Light& EvenLight(float ambient) {
        auto& light = t_->Create("Sun").AddComponent<Light>();
        light.intensity = 0;
        light.shadows = false;
        light.ambient = light.groundAmbient = Color{ambient, ambient, ambient, 1};
        return light;
    }
    // `rgba` (width × height texels) as a PNG file's bytes.
    static std::vector<uint8_t> Png(int width, int height, const uint8_t* rgba) {
        std::vector<uint8_t> png;
        stbi_write_png_to_func(
            [](void* out, void* data, int size) {
                auto& bytes = *static_cast<std::vector<uint8_t>*>(out);
                bytes.insert(bytes.end(), static_cast<const uint8_t*>(data),
                             static_cast<const uint8_t*>(data) + size);
            },
            &png, width, height, 4, rgba, width * 4);
        return png;
    }
    // The arm's surface drawn from `png` at `uvs` (one pair a vertex) instead of its vertex colours.
    static void Texture(test::GlbBuilder& b, const std::vector<float>& uvs, const std::vector<uint8_t>& png) {
        auto& primitive = b.doc["meshes"][0]["primitives"][0];
        primitive["attributes"].erase("COLOR_0");
        primitive["attributes"]["TEXCOORD_0"] = b.Add(uvs, test::GlbBuilder::kFloat, "VEC2", 6);
        b.Add(png, test::GlbBuilder::kUnsignedByte, "SCALAR", png.size());
        b.doc["images"] = {{{"bufferView", b.doc["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
        b.doc["textures"] = {{{"source", 0}}};
        b.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
    }
    Pixel Frame(int x, int y) {
        t_->Step(0.02);
        return renderer_->ReadPixel(x, y);
    }
    Pixel Centre() { return Frame(Screen::width() / 2, Screen::height() / 2); }
    Pixel At(const Vec3& world) {
        t_->Step(0.02);
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return renderer_->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    // Declared before the world: members are destroyed in reverse order, so the GL context would
    // outlive the renderer even without TearDown.
    std::unique_ptr<Window> window_;
    std::unique_ptr<test::TestWorld> t_;
    Renderer* renderer_ = nullptr;
    Entity* camera_ = nullptr;
    // Empty unless ShowArm ran, which is how TearDown knows whether there is anything to put back.
    std::filesystem::path modelDir_;
};

TEST_P(RenderGl, RunsInTheContextAskedFor) {
    EXPECT_EQ(window_->isGles(), GetParam()) << window_->glVersion();
    EXPECT_EQ(renderer_->isGles(), GetParam());
    // An ES context's version string contains "OpenGL ES" and a desktop one's does not, so this
    // checks the driver's own answer besides the window's flag.
    EXPECT_EQ(window_->glVersion().find("OpenGL ES") != std::string::npos, GetParam())
        << window_->glVersion();
}

TEST_P(RenderGl, RedCubeAtTheCentreSkyAtTheCorner) {
    Add("Cube", "box", {0, 0, 0}, Color::Red());
    EXPECT_TRUE(Reddish(Centre()));
    EXPECT_TRUE(Near(renderer_->ReadPixel(1, 1), kSky));
    EXPECT_TRUE(Near(renderer_->ReadPixel(Screen::width() - 2, Screen::height() - 2), kSky));
    EXPECT_EQ(renderer_->stats().instances, 1);
    EXPECT_EQ(t_->Errors(), 0u);
}

TEST_P(RenderGl, MaterialSwapChangesTheDrawnColour) {
    MeshRenderer& cube = Add("Cube", "sphere", {0, 0, 0}, Color::Red());
    EXPECT_TRUE(Reddish(Centre()));
    // This is a copy: editing it leaves the mesh alone until SetMaterial hands it back.
    Material skin = cube.material();
    skin.color = Color::Green();
    cube.SetMaterial(skin);
    EXPECT_EQ(cube.material(), skin);
    EXPECT_TRUE(Greenish(Centre()));
    // Emissive adds on top of lighting: a black mesh glowing blue reads blue.
    cube.SetMaterial({Color::Black(), "", Color{0, 0, 1, 1}});
    EXPECT_TRUE(Near(Centre(), Color{0, 0, 1, 1}));
}

TEST_P(RenderGl, PlanesShowOnlyTheirUpperSide) {
    Add("Floor", "plane", {0, 0, 0}, Color::Green());
    camera_->transform().SetPosition({0, 3, -1});
    camera_->transform().LookAt({0, 0, 1});
    EXPECT_TRUE(Greenish(Centre()));
    // Both lines of sight end at (0, 0, 1) on the plane, so seeing sky from below means the
    // underside was left out, not that the camera missed it.
    camera_->transform().SetPosition({0, -3, -1});
    camera_->transform().LookAt({0, 0, 1});
    EXPECT_TRUE(Near(Centre(), kSky));
}

TEST_P(RenderGl, CubeCastsAShadowOnTheGround) {
    // The ground only receives the shadow, so it cannot darken itself.
    Add("Ground", "plane", {0, 0, 0}, Color::Green()).castShadows = false;
    Add("Block", "box", {0, 1.5f, 0}, Color::Red());
    Entity& sun = t_->Create("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<Light>();
    camera_->transform().SetPosition({0, 5, -5});
    camera_->transform().LookAt({0, 0, 0});
    // The line of sight to the origin follows y = -z. At the block's heights, 1 to 2, it is still
    // at z = -1 to -2, so the block, half a metre deep either way, does not hide its own shadow.
    const Pixel shaded = At({0, 0, 0});
    const Pixel lit = At({2.5f, 0, 0});
    // On the display's scale: a quarter of the light reads about 0.8 as bright after the tone curve.
    EXPECT_LT(shaded[1], lit[1] * 7 / 8) << int(shaded[1]) << " vs " << int(lit[1]);
}

TEST_P(RenderGl, LaterCamerasDrawOverEarlierOnes) {
    Add("Red", "box", {0, 0, 0}, Color::Red());
    Add("Green", "box", {0, 0, 20}, Color::Green());
    Entity& second = t_->Create("Second");
    // 5 m in front of the green box and past the red one, so this camera sees green only.
    // Whichever camera draws last decides the centre pixel.
    second.transform().SetPosition({0, 0, 15});
    auto& cam = second.AddComponent<Camera>();
    cam.depth = 1;
    EXPECT_TRUE(Greenish(Centre()));
    EXPECT_EQ(renderer_->stats().cameras, 2);
    // Now the main camera draws last and its picture covers the second's.
    cam.depth = -1;
    EXPECT_TRUE(Reddish(Centre()));
}

TEST_P(RenderGl, PartScreenCameraDrawsOnlyInsideItsRect) {
    Add("Red", "box", {0, 0, 0}, Color::Red());  // the main camera's view: red across the middle column
    // Small and left of the second camera's centre: drawn with the wrong projection it lands elsewhere.
    const Vec3 greenAt{-1.2f, 0.8f, 20};
    Add("Green", "box", greenAt, Color::Green()).transform().SetLocalScale(Vec3(0.4f));
    Entity& second = t_->Create("Second");
    second.transform().SetPosition({0, 0, 15});
    auto& cam = second.AddComponent<Camera>();
    cam.depth = 1;
    cam.rect = {0.5f, 0, 0.5f, 1};  // the right half, 80×120
    const int middle = Screen::height() / 2;
    const Pixel leftOfCentre = Frame(Screen::width() / 2 - 4, middle);
    EXPECT_TRUE(Reddish(leftOfCentre)) << "the main view stays in the left half";
    // Seen by the main camera, the red box reaches about 11 columns either side of the middle: 0.5
    // / 4.5 × 104 pixels. Four columns to the right would therefore be red had the second camera
    // not painted its sky there.
    EXPECT_TRUE(Near(renderer_->ReadPixel(Screen::width() / 2 + 4, middle), kSky)) << "the second's own sky";
    // With a 60° vertical view the box lands near x = 120 - 25 = 95 and y = 60 + 17 = 77. A
    // projection shaped for the full 160×120 screen would put it near x = 107, too far off for so
    // small a box to cover this pixel.
    const Vec3 green = cam.WorldToScreenPoint(greenAt);
    EXPECT_GT(green.x, static_cast<float>(Screen::width()) / 2.0f);
    EXPECT_TRUE(Greenish(renderer_->ReadPixel(static_cast<int>(green.x), static_cast<int>(green.y))));
    EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_P(RenderGl, SeeThroughMeshesBlendBackToFront) {
    // Front to back in enabling order, so drawing them in that order would blend wrongly.
    MeshRenderer& front = Add("Front", "box", {0, 0, 0}, Color::Red());
    MeshRenderer& back = Add("Back", "box", {0, 0, 2}, Color{0, 0, 1, 1});
    // Without shadows, neither box changes the other's brightness, and the colours measured alone
    // still hold when both are shown.
    front.castShadows = back.castShadows = false;
    // An alpha of 0 switches the entity off instead of drawing it invisible, so show(1, 0) gives
    // the red box alone.
    auto show = [&](float frontAlpha, float backAlpha) {
        front.entity().SetActive(frontAlpha > 0);
        back.entity().SetActive(backAlpha > 0);
        front.color.a = frontAlpha;
        back.color.a = backAlpha;
        return Centre();
    };
    // The opaque colours are measured rather than computed, so the expected mixes do not depend on
    // how the boxes are lit.
    const Pixel red = show(1, 0), blue = show(0, 1);
    const Pixel sky{51, 102, 204, 255};
    struct Case {
        const char* what;
        float frontAlpha, backAlpha;
        float red, blue, sky;  // the expected mix of the opaque colours
    };
    // The shares follow from blending the far box first. In the second case blue over sky gives
    // half of each, then half red over that leaves 0.5 red, 0.25 blue and 0.25 sky. In the last,
    // the opaque red hides the see-through box behind it.
    for (const Case& c : {Case{"half red over blue", 0.5f, 1, 0.5f, 0.5f, 0},
                          Case{"half red over half blue over sky", 0.5f, 0.5f, 0.5f, 0.25f, 0.25f},
                          Case{"half blue hidden behind red", 1, 0.5f, 1, 0, 0}}) {
        const Pixel got = show(c.frontAlpha, c.backAlpha);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.red * red[i] + c.blue * blue[i] + c.sky * sky[i], 4)
                << c.what << ", channel " << i;
    }
}

// Lays the model's root on its back over the first 70% of the phase.
ProceduralPose::Offset FallOver(float phase, ProceduralPose::Part part) {
    ProceduralPose::Offset o;
    if (part == ProceduralPose::Part::Root)
        o.rotation = Math::AngleAxis(-90 * Math::Clamp01(phase / 0.7f), Axis::Right);
    // Other parts keep the default offset. The root is at -45° at phase 0.35, reaches -90° at 0.7
    // and stays there, as Clamp01 holds the fraction at 1.
    return o;
}

TEST_P(RenderGl, ARegisteredDeathPoseLaysTheModelDown) {
    ProceduralPose::Register("test_fall_over", FallOver);
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.resize(1);
    controller->layers[0].name = "Base";
    // Idle names a pose this test never registers, so the model just stands; only Die turns it.
    controller->layers[0].states = {{"Idle", 1, true, 0, "test_unregistered"},
                                    {"Die", 0.5f, false, 0, "test_fall_over"}};
    Entity& model = t_->Create("Model");
    auto& animator = model.AddComponent<Animator>();
    animator.SetController(controller);
    // The box hangs 1 m above the model's origin and is 2 m tall, so it stands from y = 0 to 2.
    // Turning the root about the feet swings it down and leaves sky at y = 1.8.
    MeshRenderer& body = Add("Body", "box", {0, 1, 0}, Color::Red(), &model);
    body.transform().SetLocalScale({0.4f, 2, 0.4f});
    camera_->transform().SetPosition({0, 1, -5});
    EXPECT_TRUE(Reddish(At({0, 1.8f, 0})));
    animator.Play("Die");
    t_->Step(0.5, 2);
    EXPECT_TRUE(Near(At({0, 1.8f, 0}), kSky));
}

TEST_P(RenderGl, ModelsDrawWithTheirVertexColours) {
    // The arm is painted red at the bottom and blue at the top; its material is plain white.
    Entity& arm = ShowArm().entity();
    // Only the width grows, so the colours keep their heights. The samples are taken near the two
    // ends because the vertex colours blend in between.
    arm.transform().SetLocalScale({8, 1, 1});
    const Pixel bottom = At({0, -0.85f, 0}), top = At({0, 0.85f, 0});
    EXPECT_TRUE(bottom[0] > 100 && bottom[2] < 40)
        << int(bottom[0]) << "," << int(bottom[1]) << "," << int(bottom[2]);
    EXPECT_TRUE(top[2] > 100 && top[0] < 40) << int(top[0]) << "," << int(top[1]) << "," << int(top[2]);
    EXPECT_EQ(t_->Errors(), 0u);
}

TEST_P(RenderGl, ModelsDrawTheImageTheirFileHolds) {
    // A 1×4 PNG, green in its top half and red in its bottom half, embedded in the arm; the top of
    // the arm maps to the image's top (v = 0), and the vertex colours are gone.
    const uint8_t pixels[] = {0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<uint8_t> png = Png(1, 4, pixels);
    ModelRenderer& arm = ShowArm([&](test::GlbBuilder& b) {
        Texture(b, {0, 1, 1, 1, 0, 0.5f, 1, 0.5f, 0, 0, 1, 0}, png);
    });
    arm.entity().transform().SetLocalScale({8, 1, 1});
    EXPECT_EQ(arm.entity().child(0).RequireComponent<MeshRenderer>().texture, "arm.glb#image0");
    EXPECT_TRUE(Greenish(At({0, 0.6f, 0})));
    EXPECT_TRUE(Reddish(At({0, -0.6f, 0})));
    EXPECT_EQ(t_->Errors(), 0u);
}

TEST_P(RenderGl, SkinnedModelsBendWithTheirJoints) {
    ModelRenderer& arm = ShowArm();
    // The bent upper arm lies along x, so this width also stretches it far enough to cover the
    // point at x = 1.5.
    arm.entity().transform().SetLocalScale({3, 1, 3});
    const Vec3 upper(0, 0.7f, 0), aside(1.5f, 0, 0);  // along the upper arm; beside the elbow (y = 0)
    EXPECT_FALSE(Near(At(upper), kSky)) << "straight, the upper arm stands above the elbow";
    EXPECT_TRUE(Near(At(aside), kSky));
    // Turned 90° at the elbow, the upper arm lies flat: local -x, the world's +x after the turn.
    arm.NodeEntity(2)->transform().SetLocalRotation(Math::AngleAxis(90, Axis::Forward));
    const auto shot = std::filesystem::temp_directory_path() /
                      ("ib-skin-" + std::to_string(::getpid()) + (GetParam() ? "-es" : "") + ".png");
    // Requested before the next step, so the picture shows the bent arm. The file name carries the
    // context, so the ES run does not overwrite the desktop one.
    renderer_->RequestScreenshot(shot);
    EXPECT_TRUE(Near(At(upper), kSky)) << "bent, nothing stands above the elbow";
    EXPECT_FALSE(Near(At(aside), kSky)) << "bent, the upper arm lies beside the elbow";
    EXPECT_EQ(renderer_->stats().instances, 1);
    EXPECT_EQ(t_->Errors(), 0u);
    // Set IB_KEEP_SHOTS to keep the picture for a look by eye.
    if (!std::getenv("IB_KEEP_SHOTS")) std::filesystem::remove(shot);
}

TEST_P(RenderGl, LitColoursReachTheDisplayThroughTheToneCurve) {
    // Only an even ambient light, so every channel's way is known: display colour → linear, times
    // the light, through the filmic curve, back to display.
    const float ambient = 0.6f;
    Light& light = EvenLight(ambient);
    const Color paint{0.8f, 0.45f, 0.2f, 1};
    Add("Cube", "box", {0, 0, 0}, paint);
    const Pixel got = Centre();
    const float in[3] = {paint.r, paint.g, paint.b};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], 255 * ColorSpace::Present(ColorSpace::ToLinear(in[i]) * ambient), 2.5)
            << "channel " << i;
    // A white surface under far more light than the display shows rolls off to white, not past it.
    light.ambient = light.groundAmbient = Color{40, 40, 40, 1};
    MeshRenderer& white = t_->world.Find("/Cube")->RequireComponent<MeshRenderer>();
    white.color = Color::White();
    EXPECT_TRUE(Near(Centre(), Color::White(), 1));
}

TEST_P(RenderGl, TexturesAreDisplayColoursLitLikeTheMaterials) {
    // The same even ambient light: a texel goes display → linear → lit → display as a material's
    // colour does, decoded once (by the sampler) and not twice or never.
    const float ambient = 0.6f;
    EvenLight(ambient);
    const uint8_t texel[4] = {204, 115, 51, 255};
    const std::vector<uint8_t> png = Png(1, 1, texel);
    ModelRenderer& arm = ShowArm([&](test::GlbBuilder& b) {
        Texture(b, std::vector<float>(12, 0.5f), png);
        auto& pbr = b.doc["materials"][0]["pbrMetallicRoughness"];
        pbr["metallicFactor"] = 0;  // no highlight, no reflection of the sky
        pbr["roughnessFactor"] = 1;
    });
    arm.rim = 0;
    ASSERT_TRUE(arm.Build());
    arm.entity().transform().SetLocalScale({8, 1, 1});
    const Pixel got = At({0, 0.6f, 0});
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], 255 * ColorSpace::Present(ColorSpace::ToLinear(texel[i] / 255.0f) * ambient), 2.5)
            << "channel " << i;
    EXPECT_EQ(t_->Errors(), 0u);
}

TEST_P(RenderGl, AHitFlashGlowsWhiteAndFadesWithinItsTime) {
    MeshRenderer& cube = Add("Cube", "box", {0, 0, 0}, Color{0.6f, 0.1f, 0.1f, 1});
    const Pixel plain = Centre();
    // The flash starts at the present clock time, and the next frame draws it one step later.
    cube.Flash(world().clock().time);
    const Pixel hit = Frame(Screen::width() / 2, Screen::height() / 2);  // 0.02 s into the flash
    EXPECT_GT(hit[1], plain[1] + 150) << "white over the red: " << int(hit[1]) << " vs " << int(plain[1]);
    // Added to the step already taken, this carries the clock past the flash's end before the last
    // frame is drawn.
    t_->Step(MeshRenderer::kFlashSeconds);
    EXPECT_TRUE(Near(Centre(), Color{plain[0] / 255.0f, plain[1] / 255.0f, plain[2] / 255.0f, 1}, 1))
        << "over";
}

TEST_P(RenderGl, NightIsDarkUntilALampLightsTheGround) {
    Add("Ground", "plane", {0, 0, 0}, Color{0.6f, 0.6f, 0.6f, 1}).transform().SetLocalScale(Vec3(40));
    // The slight offset in z keeps the view from being exactly vertical, where LookAt would have
    // no clear up direction.
    camera_->transform().SetPosition({0, 8, -0.01f});
    camera_->transform().LookAt({0, 0, 0});
    Atmosphere& sky = t_->world.Find("/Sky")->RequireComponent<Atmosphere>();
    // The ground is grey, so its green channel alone serves as the brightness.
    const auto grey = [&](Vec3 at) { return At(at)[1]; };
    sky.preset = "day";
    const int day = grey({0, 0, 0});
    sky.preset = "night";
    const int night = grey({0, 0, 0});
    // Day must be more than three times as bright: a night value of 50 needs a day above 150.
    EXPECT_LT(night * 3, day) << night << " at night vs " << day << " by day";
    EXPECT_GT(day, 150);
    // A warm lamp 1.5 m above the middle, reaching 4 m: bright beneath, nothing 6 m away.
    Entity& lamp = t_->Create("Lamp");
    lamp.transform().SetPosition({0, 1.5f, 0});
    auto& l = lamp.AddComponent<Light>();
    l.kind = Light::Kind::Point;
    l.color = Color{1, 0.8f, 0.5f, 1};
    l.intensity = 3;
    l.range = 4;
    const Pixel under = At({0, 0, 0});
    EXPECT_GT(under[1], night + 60) << int(under[1]) << " under the lamp vs " << night;
    EXPECT_GT(under[0], under[2]) << "warm";
    // The lamp hangs 1.5 m up, so this point is √(3² + 3.5² + 1.5²) ≈ 4.8 m from it, beyond its
    // range of 4.
    EXPECT_NEAR(grey({3, 0, 3.5f}), night, 3) << "out of the lamp's reach";
    lamp.SetActive(false);
    EXPECT_NEAR(grey({0, 0, 0}), night, 2) << "switched off";
}

TEST_P(RenderGl, ParticlesShowAsBillboards) {
    Entity& e = t_->Create("Smoke");
    auto& fx = e.AddComponent<ParticleEffect>();
    // With no speed, the particles stay where they appear and pile up at the centre; their 10 s
    // life outlasts the test.
    fx.startSpeed = 0;
    fx.startSize = 2;
    fx.startLifetime = 10;
    fx.rateOverTime = 200;
    fx.loop = true;
    fx.startColor = fx.endColor = Color::Green();  // each effect has its own colours
    // At 200 a second, this leaves about 20 particles before the pixel is read.
    t_->Step(0.1);
    const Pixel p = Centre();
    EXPECT_GT(renderer_->stats().particles, 0);
    EXPECT_FALSE(Near(p, kSky, 20));
    EXPECT_TRUE(Greenish(p));
}

struct Crosshair : Behaviour {
    void OnDrawGizmos(Gizmos& g) override {
        g.SetColor(Color::Red());
        g.DrawLine({-3, 0, 0}, {3, 0, 0});
        g.DrawLine({0, -3, 0}, {0, 3, 0});
    }
};

TEST_P(RenderGl, GizmosDrawOnlyWhenOn) {
    t_->Create("Gizmo").AddComponent<Crosshair>();
    // The horizontal line runs along the screen's middle row, a pixel wide: look either side of it.
    auto lineShows = [&] {
        t_->Step(0.02);
        // Column 40 is crossed by the horizontal line but lies far from the vertical one at 80, so
        // a hit can only come from the former.
        for (int y = Screen::height() / 2 - 2; y <= Screen::height() / 2 + 2; ++y)
            if (Reddish(renderer_->ReadPixel(40, y))) return true;
        return false;
    };
    EXPECT_FALSE(lineShows());
    Gizmos::SetEnabled(true);
    const bool shown = lineShows();
    // The switch is shared by the whole process, so it goes off again before the checks, or later
    // tests would draw gizmos too.
    Gizmos::SetEnabled(false);
    // Read before another step, while the list still holds the two lines of the last frame.
    EXPECT_EQ(renderer_->gizmos().calls().size(), 2u);
    EXPECT_TRUE(shown);
}

struct Banner : OverlayPass {
    void DrawOverlay(World&, OverlayBatch& batch, Renderer&) override {
        batch.DrawRect({0, 0}, {40, 30}, Color{1, 1, 0, 1});
    }
};

TEST_P(RenderGl, OverlaysDrawOverTheScene) {
    Add("Cube", "box", {0, 0, 0}, Color::Red());
    // The renderer is given a pointer to this local, so RemoveOverlay has to come before the end
    // of the test.
    Banner banner;
    renderer_->AddOverlay(&banner);
    EXPECT_TRUE(Near(Frame(5, 5), Color{1, 1, 0, 1}));
    EXPECT_TRUE(Reddish(renderer_->ReadPixel(80, 60)));
    // The banner is 40 wide, so column 60 on the same row must still show the scene.
    EXPECT_TRUE(Near(renderer_->ReadPixel(60, 5), kSky));
    renderer_->RemoveOverlay(&banner);
    EXPECT_TRUE(Near(Frame(5, 5), kSky));
}

TEST_P(RenderGl, ScreenshotWritesTheFrameAsPng) {
    Add("Cube", "box", {0, 0, 0}, Color::Red());
    const auto file = std::filesystem::temp_directory_path() /
                      ("ib-shot-" + std::to_string(::getpid()) + (GetParam() ? "-es" : "") + "/frame.png");
    // Clears a leftover from an earlier run, so a stale picture cannot pass for this one. A
    // missing file is no error here.
    std::filesystem::remove(file);
    renderer_->RequestScreenshot(file);
    t_->Step(0.02);
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << file;
    EXPECT_EQ(w, Screen::width());
    EXPECT_EQ(h, Screen::height());
    auto px = [&](int x, int y) {  // the file's rows run from the top
        const stbi_uc* p =
            png + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Reddish(px(w / 2, h / 2)));
    EXPECT_TRUE(Near(px(1, 1), kSky));
    stbi_image_free(png);
    std::filesystem::remove_all(file.parent_path());
}

// Each RenderGl test runs twice, and the context ends up in its name, as in "/GLES30".
INSTANTIATE_TEST_SUITE_P(Contexts, RenderGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& c) { return c.param ? "GLES30" : "GL33"; });

// The window's event handling: focus, keys, quit.
class RenderWindowEvents : public RenderGl {};

TEST_P(RenderWindowEvents, FocusLossPausesAudioAndFlushesTheStore) {
    // Ties the window's events to this world. It is undone at the end, since the world is
    // destroyed before the window.
    window_->Attach(&world());
    // The store may have been flushed already, so the test counts from here.
    const int flushes = world().store().flushCount();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    window_->PollEvents();
    EXPECT_FALSE(window_->focused());
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_FALSE(InputSystem::Of(world()).appFocused()) << "the game hears of it and pauses itself";
    EXPECT_EQ(world().store().flushCount(), flushes + 1);
    // SDL copies an event when it is pushed, so the same variable can be changed and sent again.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    window_->PollEvents();
    EXPECT_TRUE(window_->focused());
    EXPECT_FALSE(AudioListener::paused());
    // A pause the game made itself outlasts a trip to the background.
    AudioListener::SetPaused(true);
    // The window may lift only a pause it set itself: losing and regaining focus must leave this
    // one standing.
    window_->SetFocused(false);
    window_->SetFocused(true);
    EXPECT_TRUE(AudioListener::paused());
    // The audio pause is shared state, so it is cleared for the tests that follow.
    AudioListener::SetPaused(false);
    window_->Attach(nullptr);
}

TEST_P(RenderWindowEvents, KeysAndMouseReachTheInputAndCloseQuits) {
    window_->Attach(&world());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    SDL_PushEvent(&click);
    window_->PollEvents();
    // PollEvents passes the events on; the step then makes them this frame's input, which
    // GetKeyDown reports.
    t_->Step(0.02);
    InputSystem& input = InputSystem::Of(world());
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    Vec2 at;
    ASSERT_TRUE(input.IsPointerDown(0, &at));
    EXPECT_FLOAT_EQ(at.x, 10);
    // SDL counts y from the top and the game from the bottom: 20 down in a 120-high window is 100
    // up.
    EXPECT_FLOAT_EQ(at.y, static_cast<float>(Screen::height() - 20));  // y up
    EXPECT_FALSE(window_->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window_->PollEvents();
    EXPECT_TRUE(window_->quitRequested());
    window_->Attach(nullptr);
}

// A lighter graphics level: no shadow pass, and the 3D view drawn smaller and stretched to the screen.
TEST_P(RenderGl, ShadowsOffAndARenderScaleChangeThePasses) {
    auto& light = t_->Create("Sun").AddComponent<Light>();
    light.shadows = true;
    Add("Cube", "box", {0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    t_->Step(0.02);
    EXPECT_EQ(renderer_->stats().shadowMapSize, 512);
    EXPECT_EQ(renderer_->stats().viewWidth, Screen::width());

    renderer_->SetShadowsEnabled(false);
    renderer_->SetRenderScale(0.5f);
    // Both settings take effect with the frame drawn here. The 3D view is now 80×60, but pixels
    // are still addressed on the 160×120 screen.
    const Pixel centre = Centre();
    EXPECT_EQ(renderer_->stats().shadowMapSize, 0) << "no shadow pass";
    EXPECT_EQ(renderer_->stats().viewWidth, Screen::width() / 2);
    EXPECT_EQ(renderer_->stats().viewHeight, Screen::height() / 2);
    EXPECT_TRUE(Reddish(centre)) << "the cube still fills the centre, stretched to the screen";
    EXPECT_TRUE(Near(Frame(2, 2), kSky, 6)) << "and the sky its corner";

    renderer_->SetShadowsEnabled(true);
    renderer_->SetRenderScale(1);
    t_->Step(0.02);
    // Switching shadows off did not lose the size chosen in SetUp.
    EXPECT_EQ(renderer_->stats().shadowMapSize, 512);
}

// RenderGl's own instantiation does not cover a derived fixture, so this one is needed for the
// event tests to run at all.
INSTANTIATE_TEST_SUITE_P(Desktop, RenderWindowEvents, testing::Values(false),
                         [](const auto&) { return "GL33"; });

}  // namespace
