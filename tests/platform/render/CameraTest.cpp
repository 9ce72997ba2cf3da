/*
 * Checks how a camera maps between world space, screen pixels and clip depth, and how the main
 * camera is chosen. The projection tests place a camera, set the screen size, and compare
 * conversions with hand-worked points, often going there and back again. Screen points carry
 * pixels in x and y, counted from the bottom left, and depth along the view direction in z. The
 * screen size is static state outside the world, so a test that changes it must put it back. The
 * remaining tests cover loading camera settings from scene text and the lookup of the main camera
 * across tags, switches and worlds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneParser.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

// Compares component by component, so a failure shows which axis is off, and the label tells which
// point was being checked.
void ExpectNear(const Vec3& got, const Vec3& want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

struct CameraTest : ::testing::Test {
    // The size outlives the fixture. Without this reset, a test that expects the centre at (640,
    // 360) would fail after one that chose 800 × 400.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    test::TestWorld t;
    // The entity belongs to the world, so the returned reference is good until that entity is
    // destroyed or the fixture ends.
    Camera& MakeCamera(const std::string& name, Vec3 at = {}, Vec3 euler = {}) {
        Entity& e = t.Create(name);
        e.transform().SetPosition(at);
        e.transform().SetEulerAngles(euler);
        return e.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, FrustumHoldsWhatTheScreenShows) {
    // Pitch and yaw together mix all the axes, so a swapped or mirrored axis cannot pass unnoticed
    // as it might in an unrotated view.
    Camera& cam = MakeCamera("Cam", {3, 2, -5}, {20, 130, 0});
    const Frustum f = cam.frustum();
    const Vec3 fwd = cam.transform().forward(), right = cam.transform().right();
    EXPECT_TRUE(f.Intersects(cam.ScreenToWorldPoint({640, 360, 10}), 0.1f)) << "the centre";
    EXPECT_TRUE(f.Intersects(cam.ScreenToWorldPoint({2, 2, 10}), 0.1f)) << "a corner";
    // The second argument is the radius of a sphere. This one is 200 pixels outside and only 0.1
    // wide, so no part of it can reach the view.
    EXPECT_FALSE(f.Intersects(cam.ScreenToWorldPoint({-200, 360, 10}), 0.1f)) << "left of the screen";
    EXPECT_FALSE(f.Intersects(cam.transform().position() - fwd * 2.0f, 0.5f)) << "behind";
    EXPECT_FALSE(f.Intersects(cam.transform().position() + fwd * (cam.farClipPlane + 5), 1)) << "too far";
    // The centre lies outside the left edge, but a radius of 1 reaches back in. A test of the
    // centre alone would wrongly drop it.
    EXPECT_TRUE(f.Intersects(cam.ScreenToWorldPoint({-20, 360, 10}) - right * 0.1f, 1)) << "straddling";
}

TEST_F(CameraTest, PointStraightAheadIsTheScreenCentreAndTheRayGoesBackThroughIt) {
    Camera& cam = MakeCamera("Cam", {3, 2, -5}, {20, 130, 0});
    const Vec3 fwd = cam.transform().forward();
    Vec3 s = cam.WorldToScreenPoint(cam.transform().position() + fwd * 7.0f);
    // z returns the distance along the view direction, here 7, not a normalised depth.
    ExpectNear(s, {640, 360, 7}, 1e-3f, "ahead");

    Ray centre = cam.ScreenPointToRay(s);
    ExpectNear(centre.direction, fwd, 1e-5f, "ray direction");
    ExpectNear(centre.origin, cam.transform().position() + fwd * cam.nearClipPlane, 1e-4f,
               "ray starts on the near plane");

    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1280, 720, 0), Vec3(100, 600, 0), Vec3(1000, 20, 0)}) {
        Ray r = cam.ScreenPointToRay(p);
        // The 12 units run along the ray, which off-centre is not the same as depth 12, so only x
        // and y are compared.
        Vec3 back = cam.WorldToScreenPoint(r.GetPoint(12));
        EXPECT_NEAR(back.x, p.x, 2e-2f);
        EXPECT_NEAR(back.y, p.y, 2e-2f);
        Vec3 world = cam.ScreenToWorldPoint({p.x, p.y, 9});
        ExpectNear(cam.WorldToScreenPoint(world), {p.x, p.y, 9}, 2e-2f, "screen → world → screen");
    }
}

TEST_F(CameraTest, AxesFollowTheEngineConvention) {
    Screen::SetSize(800, 400);
    Camera& cam = MakeCamera("Cam");  // at the origin looking along +z
    cam.fieldOfView = 90;
    // At depth 10 with a 90° vertical view the screen's top edge is y = 10, its right edge x = 20.
    ExpectNear(cam.WorldToScreenPoint({20, 10, 10}), {800, 400, 10}, 1e-3f, "top right");
    ExpectNear(cam.WorldToScreenPoint({-20, -10, 10}), {0, 0, 10}, 1e-3f, "bottom left");
    // The half width at this depth is 20 units for 400 pixels, so 5 units to the right is 400 + 5
    // / 20 * 400 = 500.
    ExpectNear(cam.WorldToScreenPoint({5, 0, 10}), {500, 200, 10}, 1e-3f, "right of centre");
    // A point behind the camera is told apart by its negative z, so callers must look at z before
    // using x and y.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -4}).z, 0);  // behind

    // Turned 90° about y, forward is +x and right is -z.
    cam.transform().SetEulerAngles({0, 90, 0});
    // Seen from the turned camera, this point is 10 ahead and 5 to the right, so it must land on
    // the same pixel as the point before the turn.
    ExpectNear(cam.WorldToScreenPoint({10, 0, -5}), {500, 200, 10}, 1e-3f, "turned");
    // With near 0.3 and far 1000, a point 10 ahead gives (1000.3 - 60) / 999.7, about 0.941. Most
    // of the depth range is used up close to the camera.
    Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(10, 0, 0, 1);
    EXPECT_NEAR(clip.z / clip.w, (1000.3f - 2 * 0.3f * 1000 / 10) / (1000 - 0.3f),
                1e-4f);  // depth in [-1, 1]
}

// Screen points stay in whole-screen pixels whatever the camera's rect and projection.
TEST_F(CameraTest, RectAndOrthographicProjectionPlacePointsOnTheScreen) {
    Screen::SetSize(800, 400);
    struct Case {
        const char* what;
        ViewportRect rect;
        bool orthographic;
        Vec3 world, screen;
    };
    // Perspective: 90° vertical, so at depth 10 the view is 10 up; the right half is 400×400.
    // Orthographic: size 5, so the whole 2:1 screen spans 20 × 10 metres at any depth.
    const ViewportRect whole, rightHalf{0.5f, 0, 0.5f, 1}, topLeftQuarter{0, 0.5f, 0.5f, 0.5f};
    // The rect's y counts from the bottom: the top left quarter covers x from 0 to 400 and y from
    // 200 to 400, so its centre is (200, 300). The right half is square, so at depth 10 it shows
    // 10 units to either side, and x = 10 lands on pixel 800. The orthographic pair at depths 3
    // and 90 shows that distance does not change the place.
    for (const Case& c :
         {Case{"right half, its centre", rightHalf, false, {0, 0, 10}, {600, 200, 10}},
          Case{"right half, top right", rightHalf, false, {10, 10, 10}, {800, 400, 10}},
          Case{"right half, bottom left", rightHalf, false, {-10, -10, 10}, {400, 0, 10}},
          Case{"orthographic, top right", whole, true, {10, 5, 3}, {800, 400, 3}},
          Case{"orthographic, same place farther", whole, true, {10, 5, 90}, {800, 400, 90}},
          Case{"orthographic, left of centre", whole, true, {-5, 0, 4}, {200, 200, 4}},
          Case{"orthographic quarter, bottom left", topLeftQuarter, true, {-10, -5, 4}, {0, 200, 4}},
          Case{"orthographic quarter, centre", topLeftQuarter, true, {0, 0, 4}, {200, 300, 4}}}) {
        Camera& cam = MakeCamera(c.what);  // at the origin looking along +z
        cam.fieldOfView = 90;
        cam.orthographicSize = 5;
        cam.rect = c.rect;
        cam.orthographic = c.orthographic;
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 1e-3f, c.what);
        ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world, 1e-3f, c.what);
        const Ray ray = cam.ScreenPointToRay(c.screen);
        // The dot product finds the point of the ray nearest to the world point, which must be
        // that point itself. This needs a direction of unit length, so a scaled one would fail
        // too.
        ExpectNear(ray.GetPoint(glm::dot(c.world - ray.origin, ray.direction)), c.world, 1e-3f, c.what);
        // Orthographic rays are parallel, so even one from the screen's corner points straight
        // ahead.
        if (c.orthographic) ExpectNear(ray.direction, {0, 0, 1}, 1e-6f, c.what);
        t.world.Destroy(cam.entity());
    }
}

TEST_F(CameraTest, OrthographicDepthSpansNearToFar) {
    Camera& cam = MakeCamera("Cam");
    cam.orthographic = true;
    cam.nearClipPlane = 1;
    cam.farClipPlane = 21;
    const Mat4 p = cam.projectionMatrix();
    // Orthographic depth is linear: 2 * (depth - 1) / 20 - 1, which puts 11, halfway between the
    // planes, at 0.
    for (auto [depth, ndc] : {std::pair{1.0f, -1.0f}, std::pair{11.0f, 0.0f}, std::pair{21.0f, 1.0f}}) {
        const Vec4 clip = p * Vec4(0, 0, depth, 1);
        EXPECT_NEAR(clip.w, 1, 1e-6f) << depth;  // no perspective divide
        EXPECT_NEAR(clip.z, ndc, 1e-5f) << depth;
    }
}

TEST_F(CameraTest, RectIsCutToTheScreenInWholePixels) {
    Screen::SetSize(800, 400);
    struct Case {
        ViewportRect rect;
        Camera::PixelRect pixels;
    };
    const float nan = std::nanf("");
    // The edges are cut, not just the size. A start of 0.8 and a width of 0.5 would run from pixel
    // 640 to 1040; it stops at 800, which leaves 160. A start of -0.5 with width 1 runs from -400
    // to 400 and keeps the right-hand 400.
    for (const Case& c : {Case{{0.25f, 0.25f, 0.5f, 0.5f}, {200, 100, 400, 200}},
                          Case{{0.8f, 0, 0.5f, 1}, {640, 0, 160, 400}},     // past the right edge
                          Case{{-0.5f, 0, 1, 1}, {0, 0, 400, 400}},         // starts off the left edge
                          Case{{0.3f, 0.3f, 0, 0.5f}, {240, 120, 0, 200}},  // no width: nothing drawn
                          Case{{nan, 0, nan, 1}, {0, 0, 800, 400}}}) {      // nonsense reads as the edges
        Camera& cam = MakeCamera("Cam");
        cam.rect = c.rect;
        EXPECT_EQ(cam.pixelRect(), c.pixels)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
        t.world.Destroy(cam.entity());
    }
}

TEST_F(CameraTest, SceneFilesSetTheRectAndProjection) {
    SceneParser parser;
    ParsedTree tree;
    std::string error;
    ASSERT_TRUE(parser.Parse("cams.json", R"({"entities": [{"name": "Map", "components": [{"type": "Camera",
        "orthographic": true, "orthographicSize": 12, "rect": {"x": 0.75, "width": 0.25}}]}]})",
                             tree, error))
        << error;
    // Only the roots are moved out. The tree itself must live through this call, because the
    // callback applies its fixups by reference.
    t.world.AdoptAll(std::move(tree.roots), nullptr, [&] { tree.ApplyFixups(); });
    const Camera& cam = t.world.Find("/Map")->RequireComponent<Camera>();
    EXPECT_TRUE(cam.orthographic);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 12);
    EXPECT_EQ(cam.rect, (ViewportRect{0.75f, 0, 0.25f, 1}));  // fields left out keep their defaults
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_FALSE(Camera::main());
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    EXPECT_EQ(Camera::main(), &a);
    // The tag beats the order of creation: A came first, yet B is chosen once it is tagged.
    b.entity().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
    b.SetEnabled(true);
    // B's component is enabled again, but its entity is now inactive, and that alone must rule it
    // out.
    b.entity().SetActive(false);
    EXPECT_EQ(Camera::main(), &a);
    // With A gone, only the inactive B is left, so the result is empty rather than a fallback to
    // an unusable camera.
    t.world.Destroy(a.entity());
    EXPECT_FALSE(Camera::main());
}

TEST_F(CameraTest, MainBelongsToTheCurrentWorld) {
    MakeCamera("Old");
    {
        // The inner world takes over as current when it is built. When the block ends and it is
        // destroyed, the fixture's world must be current again, with its camera still in place.
        test::TestWorld other;  // now the current world
        EXPECT_FALSE(Camera::main());
        Camera& mine = other.Create("Cam").AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), &mine);
    }
    EXPECT_EQ(Camera::main()->entity().name(), "Old");
}

// Runs without the fixture, so nothing restores the size for it and the last line does so by hand.
// The first two checks rely on earlier tests having left the default size.
TEST(ScreenSize, DefaultsToHeadlessSizeAndNeverGoesBelowOnePixel) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
