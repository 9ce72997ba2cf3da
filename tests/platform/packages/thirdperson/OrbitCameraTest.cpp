/*
 * Places an orbit camera behind a hero and checks where it ends up after state changes, orbit
 * input, target movement, walls and shakes. Rig sets pitch and yaw to 0, so the camera looks along
 * +z and the expected positions can be worked out by hand. The camera moves as frames are stepped,
 * except for a snapping state change and a drag, which act within the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/packages/thirdperson/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

constexpr double kFrame = 1.0 / 30;

struct Rig {
    test::TestWorld t;
    Entity& hero = t.Create("Hero");
    Entity& camEntity = t.Create("Camera");
    OrbitCamera& cam = camEntity.AddComponent<OrbitCamera>();
    Rig() {
        hero.transform().SetPosition(Vec3(5, 0, 5));
        cam.target = Ref<Entity>(hero);
        cam.pitch = 0;
        cam.yaw = 0;
        // The numbers that the tests rely on are the distance, the height, the offset to the right
        // and, last, the blend rate per second.
        cam.states = {OrbitCameraState{"Default", 4, 1.5f, 0, 60, 5},
                      OrbitCameraState{"Aiming", 1.5f, 1.6f, 0.6f, 40, 5}};
    }
    // Measured from the real camera position, so it shows the effect of walls, unlike
    // current().distance.
    float Distance() const { return glm::distance(camEntity.transform().position(), cam.pivot()); }
};

TEST(OrbitCamera, StartsOnItsStateBehindTheTarget) {
    Rig r;
    r.t.Step(kFrame);
    // The pivot is the hero at (5, 0, 5) raised by 1.5; going back 4 along z gives (5, 1.5, 1).
    EXPECT_NEAR(glm::distance(r.camEntity.transform().position(), Vec3(5, 1.5f, 1)), 0, 1e-4f);
    EXPECT_NEAR(Math::Angle(r.camEntity.transform().forward(), Axis::Forward), 0, 0.01f);
}

TEST(OrbitCamera, ChangeStateSnapsAtOnceOrBlendsOverFrames) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "snap");
        Rig r;
        r.t.Step(kFrame);
        r.cam.ChangeState("Aiming", smooth);
        if (!smooth) {
            // Placed before any frame ran.
            EXPECT_FLOAT_EQ(r.cam.current().distance, 1.5f);
            // From the hero at (5, 0, 5): 0.6 to the right, 1.6 up and 1.5 back.
            EXPECT_NEAR(glm::distance(r.camEntity.transform().position(), Vec3(5.6f, 1.6f, 3.5f)), 0, 1e-4f);
        }
        r.t.Step(kFrame);
        const float afterOne = r.cam.current().distance;
        // The expected value comes to about 3.62, so a single frame covers only a small part of
        // the way.
        if (smooth) {
            // One frame closes 1 - e^(-5/30) of the 2.5 gap.
            EXPECT_NEAR(afterOne, 4 - 2.5f * (1 - std::exp(-5.0f / 30)), 1e-3f);
            EXPECT_GT(r.Distance(), 3.0f);
        } else {
            EXPECT_FLOAT_EQ(afterOne, 1.5f);
        }
        // Two seconds at rate 5 leave e^-10 of the gap, far below the tolerance.
        r.t.Step(kFrame, 60);
        EXPECT_NEAR(r.cam.current().distance, 1.5f, 0.01f);
        EXPECT_NEAR(r.cam.current().rightOffset, 0.6f, 0.01f);
        EXPECT_EQ(r.cam.currentState, "Aiming");
    }
}

TEST(OrbitCamera, UnknownStateThrowsAndChangesNothing) {
    Rig r;
    r.t.Step(kFrame);
    EXPECT_THROW(r.cam.ChangeState("Robot", false), std::out_of_range);
    EXPECT_EQ(r.cam.currentState, "Default");
    EXPECT_FLOAT_EQ(r.cam.current().distance, 4);
}

TEST(OrbitCamera, OrbitInputTurnsAtTheSetRateAndPauseFreezesIt) {
    Rig r;
    r.cam.orbitSpeed = Vec2(90, 60);
    r.t.Step(kFrame);
    // Half a second at 90 degrees per second turns the yaw by 45. The vertical axis is inverted:
    // -1 at 60 degrees per second raises the pitch by 30.
    r.cam.SetOrbitInput(Vec2(1, -1));
    r.t.Step(kFrame, 15);  // half a second
    EXPECT_NEAR(r.cam.yaw, 45, 0.01f);
    EXPECT_NEAR(r.cam.pitch, 30, 0.01f);
    EXPECT_NEAR(r.Distance(), 4, 1e-3f);

    const Vec3 at = r.camEntity.transform().position();
    // The orbit input is still set and the hero jumps away, yet with time stopped the camera must
    // neither turn nor follow.
    r.t.world.SetTimeScale(0);
    r.hero.transform().SetPosition(Vec3(20, 0, 20));
    r.t.Step(kFrame, 10);
    EXPECT_EQ(r.camEntity.transform().position(), at);
    EXPECT_NEAR(r.cam.yaw, 45, 0.01f);
}

TEST(OrbitCamera, FollowsAMovingTargetAndPullsInFrontOfWalls) {
    Rig r;
    r.t.Step(kFrame);
    r.hero.transform().SetPosition(Vec3(5, 0, 15));
    r.t.Step(kFrame, 60);
    EXPECT_NEAR(glm::distance(r.cam.pivot(), Vec3(5, 1.5f, 15)), 0, 0.01f);
    EXPECT_NEAR(r.Distance(), 4, 1e-3f);

    // A wall 2.5 m behind the pivot; the hero's own collider is not a wall.
    Entity& wall = r.t.Create("Wall");
    wall.transform().SetPosition(Vec3(5, 1.5f, 12.5f));
    wall.AddComponent<BoxCollider>().size = Vec3(10, 10, 0.2f);
    // This box reaches up to y = 2 and so encloses the pivot at 1.5. If it counted as a wall, the
    // camera would be pulled right in.
    r.hero.AddComponent<BoxCollider>().size = Vec3(1, 4, 1);
    r.t.Step(0.02);  // one physics step so the wall is in the simulation
    r.t.Step(kFrame);
    // 2.5 to the wall's centre, less half its thickness of 0.2, less the gap that the camera
    // keeps.
    EXPECT_NEAR(r.Distance(), 2.5f - 0.1f - r.cam.collisionOffset, 0.01f);
}

TEST(OrbitCamera, ADragTurnsTheOrbitAtOnceWithinThePitchLimits) {
    Rig r;
    r.t.Step(kFrame);
    r.cam.AddOrbitDelta(Vec2(30, 0));
    EXPECT_FLOAT_EQ(r.cam.yaw, 30);
    // The yaw goes from 30 to -10 and wraps to 350. The pitch takes the opposite sign, so -500
    // pushes it up against maxPitch.
    r.cam.AddOrbitDelta(Vec2(-40, -500));  // looking far down stops at the limit
    EXPECT_FLOAT_EQ(r.cam.yaw, 350);
    EXPECT_FLOAT_EQ(r.cam.pitch, r.cam.maxPitch);
    r.cam.AddOrbitDelta(Vec2(std::nanf(""), 3));  // a broken reading changes nothing
    EXPECT_FLOAT_EQ(r.cam.yaw, 350);
}

TEST(OrbitCamera, AShakeMovesTheViewFadesAndLeavesItWhereItWas) {
    Rig r;
    r.t.Step(kFrame, 10);
    // The baseline is taken after the camera has settled, so any later difference comes from the
    // shake.
    const Vec3 still = r.camEntity.transform().position();
    r.cam.Shake(0.3f, 0.3f);
    r.t.Step(kFrame, 2);
    const float early = glm::length(r.cam.shakeOffset());
    EXPECT_GT(early, 0.02f);
    EXPECT_GT(glm::distance(r.camEntity.transform().position(), still), 0.02f);
    // A weaker shake does not cut a stronger one short.
    r.cam.Shake(0.05f, 2.f);
    // 14 frames after the first shake, about 0.47 s, the offset is exactly zero. The weaker
    // request, with its longer time of 2, was therefore dropped and not queued behind the stronger
    // one.
    r.t.Step(kFrame, 12);
    EXPECT_EQ(r.cam.shakeOffset(), Vec3(0, 0, 0));
    EXPECT_NEAR(glm::distance(r.camEntity.transform().position(), still), 0, 1e-4f);
}

}  // namespace
}  // namespace ib
