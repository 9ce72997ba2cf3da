/*
 * Steps a follow camera behind a weightless bike and checks its distance, pitch, turning and the
 * key that sets the bike upright. The fixture takes one step so that the camera has started and
 * found the bike's body. Tests then pose the bike or the camera directly and step again, with
 * frame lengths chosen to make the countdown and the physics impulse exact. Setting Switch to 1
 * freezes the camera pose, which gives the righting tests a fixed heading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SameRotation.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "vehicles/MyBikeCam.h"

using namespace ib;

namespace {

constexpr int kWallLayer = 10;

// A 1000-kg bike floating at the origin (no gravity), heading +z, and a camera following it.
class BikeCamera : public ::testing::Test {
protected:
    void SetUp() override {
        bike.SetLayer(8);
        bike.AddComponent<BoxCollider>().size = {0.4f, 0.5f, 1.8f};
        body = &bike.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = 1000;
        cam = &t.Create("Camera").AddComponent<MyBikeCam>();
        cam->target = &bike;
        t.Step(0.02);
    }
    // The box is 1 deep, so its centre lies half a unit further back: for a near face at -2 the
    // centre is -2.5.
    Entity& Wall(int layer, float nearFaceZ) {
        Entity& wall = t.Create("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition({0, 1, nearFaceZ - 0.5f});
        wall.AddComponent<BoxCollider>().size = {4, 4, 1};
        return wall;
    }
    // The key goes down before the step and up after it, so the camera sees it in one frame of
    // length dt.
    void Press(Key key, double dt) {
        input().PressKey(key);
        t.Step(dt);
        input().ReleaseKey(key);
    }
    InputSystem& input() { return InputSystem::Of(t.world); }
    Transform& Cam() { return cam->transform(); }

    test::TestWorld t;
    Entity& bike = t.Create("Bike");
    Rigidbody* body = nullptr;
    MyBikeCam* cam = nullptr;
};

TEST_F(BikeCamera, StandsBehindThePivotPulledInOnlyByMaskedObstacles) {
    struct Case {
        const char* what;
        int wallLayer;
        uint32_t mask;
        float expected;  // distance from the pivot
    };
    // The camera wants to stand 5 behind a pivot 1 above the target. The wall's face is 2 behind
    // the pivot, so only a mask that contains the wall's layer shortens the distance to 2.
    const Case cases[] = {
        {"no layers: never pulled in, even through a wall", kWallLayer, 0, 5},
        {"the wall's layer blocks: at its surface", kWallLayer, 1u << kWallLayer, 2},
        {"a wall on another layer", 0, 1u << kWallLayer, 5},
    };
    cam->Angle = 0;  // looking level: the camera stands straight behind along -z
    for (const auto& c : cases) {
        Entity& wall = Wall(c.wallLayer, -2);
        cam->lineOfSightMask = c.mask;
        t.Step(0.02);
        EXPECT_LT(glm::distance(Cam().position(), Vec3(0, 1, -c.expected)), 1e-3f) << c.what;
        EXPECT_NEAR(cam->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), c.expected, 1e-3f) << c.what;
        // Each case removes its wall and steps once more, so that the next case starts with a
        // clear line of sight.
        t.world.Destroy(wall);
        t.Step(0.02);
    }
}

TEST_F(BikeCamera, LooksDownFromAboveAtItsFixedPitch) {
    t.Step(0.02);
    EXPECT_TRUE(test::SameRotation(Cam().rotation(), Math::Euler(20, 0, 0)));
    const Vec3 offset = Cam().position() - Vec3(0, 1, 0);
    EXPECT_NEAR(glm::length(offset), 5, 1e-4f);
    EXPECT_NEAR(offset.y, 5 * std::sin(20 * Math::Deg2Rad), 1e-4f);  // positive pitch looks down
    // With a pitch of 20 degrees the level part is 5 * cos(20) = 4.70, and the height is 1.71.
    EXPECT_LT(offset.z, -4.5f);
}

TEST_F(BikeCamera, TurnsToTheTargetsHeadingTheShorterWayWithoutOvershoot) {
    struct Case {
        float cameraYaw, targetYaw;
    };
    // From 10 to 300 the short way is -70 degrees, through zero, and from 300 to 10 it is +70;
    // plain subtraction would give 290 and -290.
    const Case cases[] = {{0, 90}, {10, 300}, {300, 10}};
    for (const auto& c : cases) {
        // Nosing down a slope and rolled: only the target's yaw counts.
        bike.transform().SetRotation(Math::Euler(30, c.targetYaw, 10));
        Cam().SetEulerAngles({20, c.cameraYaw, 0});
        // The smoothing speed is kept between frames, so the last case's value would otherwise
        // carry over into this one.
        cam->yVelocity = 0;
        const float start = Math::DeltaAngle(c.cameraYaw, c.targetYaw);
        float left = start;
        for (int frame = 0; frame < 120; ++frame) {
            t.Step(1.0 / 60);
            const Vec3 e = Cam().eulerAngles();
            const float now = Math::DeltaAngle(e.y, c.targetYaw);
            ASSERT_LE(std::abs(now), std::abs(left) + 1e-4f) << c.targetYaw << " frame " << frame;
            // The remaining angle must keep the sign it started with; a change of sign means the
            // camera went past the heading.
            ASSERT_GE(now * start, -1e-4f) << "overshot at frame " << frame;
            ASSERT_NEAR(e.x, 20, 1e-3f);
            ASSERT_NEAR(Math::DeltaAngle(0, e.z), 0, 1e-3f);
            left = now;
        }
        EXPECT_LT(std::abs(left), 0.5f) << c.targetYaw;  // 2 s is many smoothing times of 0.3 s
    }
}

TEST_F(BikeCamera, GRightsTheBikeAtMostOnceEveryTwoSecondsAlsoWhileFrozen) {
    cam->Switch = 1;  // the camera holds its pose; keys and the countdown go on
    Cam().SetPositionAndRotation({7, 3, -2}, Math::Euler(20, 25, 0));
    // The bike's yaw of 70 differs from the camera's 25, so the check shows which of them gives
    // the righted heading.
    const Quat tipped = Math::Euler(0, 70, 90);
    auto tip = [&] {
        bike.transform().SetRotation(tipped);
        body->SetVelocity({0, 0, 0});
        t.Step(0.25);
    };
    auto righted = [&] { return test::SameRotation(bike.transform().rotation(), Math::Euler(0, 25, 0)); };

    tip();
    Press(Key::G, 0.25);  // frame 1: reset, 2 s left, 1.75 after this frame
    EXPECT_TRUE(righted());
    EXPECT_FLOAT_EQ(cam->restTime, 1.75f);
    t.Step(0.25);
    // The push reaches the body in the frame after the key: 500000 * 0.02 / 1000 = 10 m/s upwards.
    // It acts for one physics step, not for the whole 0.25 s frame.
    EXPECT_NEAR(body->velocity().y, 10, 1e-3f);  // 500000 N for one 0.02-s step on 1000 kg

    bike.transform().SetRotation(tipped);
    body->SetVelocity({0, 0, 0});
    t.Step(0.25, 5);  // frames 3-7
    // Frame 2 left 1.5 s, and five more frames of 0.25 s take off 1.25.
    EXPECT_FLOAT_EQ(cam->restTime, 0.25f);
    Press(Key::G, 0.25);  // frame 8: refused
    EXPECT_FALSE(righted());
    EXPECT_EQ(cam->restTime, 0);
    t.Step(0.25);
    // The refused press must leave no push behind, and that would only show one frame later.
    EXPECT_NEAR(body->velocity().y, 0, 1e-5f);

    tip();
    Press(Key::G, 0.25);  // exactly 0 left: allowed again
    EXPECT_TRUE(righted());
    EXPECT_LT(glm::distance(Cam().position(), Vec3(7, 3, -2)), 1e-5f);
    EXPECT_TRUE(test::SameRotation(Cam().rotation(), Math::Euler(20, 25, 0)));
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(BikeCamera, NoTargetDoesNothingAndATargetWithoutBodyIsFollowed) {
    Entity& post = t.Create("Post");
    post.transform().SetPosition({10, 0, 0});
    cam->target = &post;
    cam->Angle = 0;
    t.Step(0.02);
    EXPECT_LT(glm::distance(Cam().position(), Vec3(10, 1, -5)), 1e-3f);
    // The camera had found the bike's body in the set-up; changing the target to a post without
    // one must drop it.
    EXPECT_FALSE(cam->myRigidbody);

    // Once its target is destroyed, the camera must neither move nor react to the keys.
    t.world.Destroy(post);
    t.Step(0.02);
    Cam().SetPosition({1, 2, 3});
    Press(Key::G, 0.02);
    Press(Key::R, 0.02);
    EXPECT_EQ(Cam().position(), Vec3(1, 2, 3));
    EXPECT_EQ(cam->restTime, 0);
    EXPECT_EQ(t.log.Count(LogLevel::Warn), 0u);  // no reload was asked for
}

TEST_F(BikeCamera, APadsTopButtonRightsTheBikeAsGDoes) {
    cam->Switch = 1;  // the camera holds its pose, so the bike is righted to its heading
    Cam().SetPositionAndRotation({7, 3, -2}, Math::Euler(20, 25, 0));
    bike.transform().SetRotation(Math::Euler(0, 70, 90));
    body->SetVelocity({0, 0, 0});
    t.Step(0.25);
    input().SetGamepadButton(GamepadButton::North, true);
    t.Step(0.25);
    input().SetGamepadButton(GamepadButton::North, false);
    EXPECT_TRUE(test::SameRotation(bike.transform().rotation(), Math::Euler(0, 25, 0)));
    EXPECT_FLOAT_EQ(cam->restTime, 1.75f);
}

}  // namespace
