#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

void ExpectNear(const Vec3& got, const Vec3& want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

struct CameraTest : ::testing::Test {
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    test::TestWorld t;
    Camera& MakeCamera(const std::string& name, Vec3 at = {}, Vec3 euler = {}) {
        Entity& e = t.Create(name);
        e.transform().SetPosition(at);
        e.transform().SetEulerAngles(euler);
        return e.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointStraightAheadIsTheScreenCentreAndTheRayGoesBackThroughIt) {
    Camera& cam = MakeCamera("Cam", {3, 2, -5}, {20, 130, 0});
    const Vec3 fwd = cam.transform().forward();
    Vec3 s = cam.WorldToScreenPoint(cam.transform().position() + fwd * 7.0f);
    ExpectNear(s, {640, 360, 7}, 1e-3f, "ahead");

    Ray centre = cam.ScreenPointToRay(s);
    ExpectNear(centre.direction, fwd, 1e-5f, "ray direction");
    ExpectNear(centre.origin, cam.transform().position() + fwd * cam.nearClipPlane, 1e-4f, "ray starts on the near plane");

    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1280, 720, 0), Vec3(100, 600, 0), Vec3(1000, 20, 0)}) {
        Ray r = cam.ScreenPointToRay(p);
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
    ExpectNear(cam.WorldToScreenPoint({5, 0, 10}), {500, 200, 10}, 1e-3f, "right of centre");
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -4}).z, 0);  // behind

    // Turned 90° about y, forward is +x and right is -z.
    cam.transform().SetEulerAngles({0, 90, 0});
    ExpectNear(cam.WorldToScreenPoint({10, 0, -5}), {500, 200, 10}, 1e-3f, "turned");
    Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(10, 0, 0, 1);
    EXPECT_NEAR(clip.z / clip.w, (1000.3f - 2 * 0.3f * 1000 / 10) / (1000 - 0.3f), 1e-4f);  // depth in [-1, 1]
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
    EXPECT_FALSE(Camera::main());
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    EXPECT_EQ(Camera::main(), &a);
    b.entity().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
    b.SetEnabled(true);
    b.entity().SetActive(false);
    EXPECT_EQ(Camera::main(), &a);
    t.world.Destroy(a.entity());
    EXPECT_FALSE(Camera::main());
}

TEST_F(CameraTest, MainBelongsToTheCurrentWorld) {
    MakeCamera("Old");
    {
        test::TestWorld other;  // now the current world
        EXPECT_FALSE(Camera::main());
        Camera& mine = other.Create("Cam").AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), &mine);
    }
    EXPECT_EQ(Camera::main()->entity().name(), "Old");
}

TEST(ScreenSize, DefaultsToHeadlessSizeAndNeverGoesBelowOnePixel) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
