/*
 * Rides a weightless bike with stick input and checks steering, lean, throttle and the wheel
 * models against values worked out by hand. Tests call Start themselves because speed and steer
 * amount must be set before the first step, when the component checks them. After that, each case
 * sets the pose, velocity and stick, steps 0.02 s and reads the result. Throttle needs a second
 * step, since a push made in one frame moves the body in the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SameRotation.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestWorld.h"
#include "vehicles/MyBike.h"

using namespace ib;

namespace {

// A floating bike (no gravity, no ground) with both wheels and their models; started by Start().
class BikeRide : public ::testing::Test {
protected:
    void Start(float speed = 10, float steerAmount = 30) {
        bike.AddComponent<BoxCollider>().size = {0.4f, 0.5f, 1.8f};
        body = &bike.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = 150;
        ctl = &bike.AddComponent<MyBike>();
        ctl->speed = speed;
        ctl->steerAmount = steerAmount;
        ctl->frontWheel = &Wheel("FrontWheel", 0.8f);
        ctl->rearWHeel = &Wheel("RearWheel", -0.8f);
        // The models are not children of the bike, so they can only follow it if the component
        // places them each frame.
        ctl->frontWheelTrans = &t.Create("FrontModel");
        ctl->rearWHeelTrans = &t.Create("RearModel");
        t.Step(0.02);
    }
    WheelCollider& Wheel(const char* name, float z) {
        Entity& e = t.Create(name, &bike);
        e.transform().SetLocalPosition({0, -0.3f, z});
        return e.AddComponent<WheelCollider>();
    }
    void Stick(float vertical, float horizontal) {
        input().SetGamepadAxis(GamepadAxis::LeftY, vertical);
        input().SetGamepadAxis(GamepadAxis::LeftX, horizontal);
    }
    InputSystem& input() { return InputSystem::Of(t.world); }
    Quat Rotation() const { return bike.transform().rotation(); }

    test::TestWorld t;
    Entity& bike = t.Create("Bike");
    Rigidbody* body = nullptr;
    MyBike* ctl = nullptr;
};

TEST_F(BikeRide, TurnGrowsWithTheSquaredSpeedAndTheLeanIsClampedAndAbsolute) {
    struct Case {
        const char* what;
        float turn, speed, steerAmount;
        Quat before;
        float yawChange, roll;  // [degrees]
    };
    // One 0.02-s frame from a yaw of 30, the bike moving at `speed` along world z; speed 10.
    const Quat heading = Math::Euler(0, 30, 0);
    // Here a = turn * steerAmount * 0.02 and k = v² / speed. At v = 4 this gives a = 0.6 and k =
    // 16 / 10 = 1.6, so the yaw grows by 0.96 degrees. The roll is -a, held within 10 either way:
    // a steer amount of 1000 gives a = 20 and a roll of -10.
    const Case cases[] = {
        {"no input replaces a roll with 0", 0, 5, 30, Math::Euler(0, 30, 12), 0, 0},
        {"standing still leans but does not turn", 1, 0, 30, heading, 0, -0.6f},
        {"speed 2: a = 0.6, k = 0.4", 1, 2, 30, heading, 0.24f, -0.6f},
        {"double the speed, four times the turn", 1, 4, 30, heading, 0.96f, -0.6f},
        {"steering left turns and leans the other way", -1, 4, 30, heading, -0.96f, 0.6f},
        {"a lean of 20 is held at 10", 1, 0, 1000, heading, 0, -10},
        {"and at -10 the other way", -1, 0, 1000, heading, 0, 10},
    };
    Start();
    for (const auto& c : cases) {
        ctl->steerAmount = c.steerAmount;
        bike.transform().SetRotation(c.before);
        // The velocity is 30 degrees off the nose, so the numbers also show that the full speed
        // counts; the part along the nose would be 3.46 instead of 4.
        body->SetVelocity({0, 0, c.speed});
        Stick(0, c.turn);
        t.Step(0.02);
        // The roll is set, not added: the first case starts at a roll of 12 and ends at 0.
        const Quat expected = Math::Euler(0, 30 + c.yawChange, c.roll);
        EXPECT_TRUE(test::SameRotation(Rotation(), expected))
            << c.what << ": euler " << bike.transform().eulerAngles().y << ", "
            << bike.transform().eulerAngles().z;
        EXPECT_FLOAT_EQ(ctl->turn, c.turn) << c.what;
    }
}

TEST_F(BikeRide, ThrottlePushesAlongTheNoseWhateverTheMass) {
    struct Case {
        float throttle, mass;
    };
    // The masses differ on purpose: the gain in speed must be forward * 10 * 0.02 = forward * 0.2
    // for each of them.
    const Case cases[] = {{1, 50}, {-1, 400}, {0.5f, 150}};  // half a stick reads less after the dead zone
    Start();
    for (const auto& c : cases) {
        Stick(0, 0);
        t.Step(0.02);  // the last case's final push lands here
        body->mass = c.mass;
        bike.transform().SetRotation(Math::Euler(0, 90, 0));  // nose along +x
        body->SetVelocity({0, 0, 0});
        Stick(c.throttle, 0);
        t.Step(0.02);  // pushed in this frame...
        t.Step(0.02);  // ...applied at this frame's physics step: 10 m/s² for 0.02 s
        const Vec3 v = body->velocity();
        // The expected speed uses the value the component read, since half a stick does not arrive
        // as exactly 0.5.
        EXPECT_NEAR(v.x, ctl->forward * 0.2f, 1e-4f) << c.throttle;
        EXPECT_NEAR(v.y, 0, 1e-5f);
        EXPECT_NEAR(v.z, 0, 1e-5f);
        if (std::abs(c.throttle) == 1) {
            EXPECT_FLOAT_EQ(ctl->forward, c.throttle);
        }
        EXPECT_GT(ctl->forward * c.throttle, 0);
    }
}

TEST_F(BikeRide, WheelModelsSitOnThePhysicsWheelsWhenTheFrameEndsWithoutInput) {
    Start();
    body->SetVelocity({0, 0, 4});
    t.Step(0.06);  // three physics steps: the last one moves the bike after the wheels were copied
    for (const auto& [wheel, model] :
         {std::pair{ctl->frontWheel, ctl->frontWheelTrans}, std::pair{ctl->rearWHeel, ctl->rearWHeelTrans}}) {
        Vec3 p;
        Quat q;
        wheel->GetWorldPose(p, q);
        EXPECT_LT(glm::distance(model->transform().position(), p), 1e-5f) << model->name();
        EXPECT_TRUE(test::SameRotation(model->transform().rotation(), q)) << model->name();
        // At 4 m/s for 0.06 s the bike moves 0.24, so the front wheel ends near 1.04 and the rear
        // near -0.56. The bound of 0.2 shows that the wheel poses are fresh.
        EXPECT_GT(p.z, 0.8f * (wheel == ctl->frontWheel ? 1 : -1) + 0.2f);  // they travelled with the bike
    }
}

TEST_F(BikeRide, ZeroSpeedIsReportedAndNeverTurnsTheBikeIntoNonsense) {
    Start(0);
    EXPECT_TRUE(t.log.Contains("MyBike on /Bike: speed must be positive"));
    // The turn scales with v² / speed, which for 9 / 0 is infinite, so a moving and steering bike
    // is the case that could spoil the rotation.
    body->SetVelocity({0, 0, 3});
    Stick(0, 1);
    t.Step(0.02);
    const Quat q = Rotation();
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    // Yaw stays at 0, while the lean does not depend on speed: 30 * 0.02 = 0.6 degrees.
    EXPECT_TRUE(test::SameRotation(q, Math::Euler(0, 0, -0.6f)));  // it still leans
}

}  // namespace
