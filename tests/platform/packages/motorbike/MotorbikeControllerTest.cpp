/*
 * Rides a motorbike controller over a simulated floor and checks its drive, steering, braking and
 * crash handling. Ride builds the scene in its constructor and then steps it for one second, so
 * that a test begins with the bike at rest on its wheels. From there a test sets input or disturbs
 * the body, steps the world and reads speed, heading, lean or crash state. Kills are counted in
 * two places, by the overriding Kill and by the handler, to show that both are reached exactly
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/motorbike/MotorbikeController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/TestWorld.h"

namespace ib {
namespace {

// Fifty steps make one second; the step counts below are chosen on that basis.
constexpr double kStep = 0.02;

// The game's own bike: its kill is counted instead of ending a level.
class CountingBike : public MotorbikeController {
public:
    int kills = 0;
    // Still calls the base version, because the tests also check the crash state and the handler
    // call that a kill brings about.
    void Kill() override {
        ++kills;
        MotorbikeController::Kill();
    }
};

// Registered as the game registers its own bike, taking over the base's fields and operations.
void ReflectCountingBike() {
    // A function-local static runs the registration once per process, however many rides are
    // built.
    static const bool once = [] {
        Reflect<CountingBike>().Base<MotorbikeController>();
        return true;
    }();
    (void)once;
}

// A 200-kg bike on a wide floor, heading +z, settled on its wheels.
struct Ride {
    test::TestWorld t;
    Entity& floor = t.Create("Floor");
    Entity& bike = t.Create("Bike");
    Entity& model = t.Create("Model", &bike);
    // Not a child of the bike, so it only ends up on the wheel if the controller puts it there.
    Entity& frontModel = t.Create("FrontModel");
    Rigidbody* body = nullptr;
    CountingBike* ctl = nullptr;
    int handled = 0;

    Ride() {
        // Comes before the bike is built, so that the tests can look up the inherited Kill and
        // HandBrake on its type.
        ReflectCountingBike();
        // The box is 1 thick, so its top lies at y = 0.
        floor.transform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().size = Vec3(1000, 1, 1000);
        bike.transform().SetPosition(Vec3(0, 0.72f, 0));  // about its rest height
        bike.AddComponent<BoxCollider>().size = Vec3(0.4f, 0.5f, 1.8f);
        body = &bike.AddComponent<Rigidbody>();
        body->mass = 200;
        ctl = &bike.AddComponent<CountingBike>();
        ctl->frontWheel = Ref<WheelCollider>(Wheel("Front", 0.8f));
        ctl->rearWheel = Ref<WheelCollider>(Wheel("Rear", -0.8f));
        ctl->frontWheelModel = Ref<Entity>(frontModel);
        ctl->leanModel = Ref<Entity>(model);
        // Captures `this`, so a Ride must stay where it was built and not be copied or moved.
        ctl->killHandler = [this] { ++handled; };
        // Sets an explicit zero input, which keeps the engine's axes from driving the bike until
        // ClearInput is called.
        ctl->SetInput(0, 0);
        t.Step(kStep, 50);
    }
    WheelCollider& Wheel(const char* name, float z) {
        Entity& e = t.Create(name, &bike);
        // With the bike at 0.72 the wheel starts at y = 0.52. That is within the 0.58 of radius
        // plus suspension travel, so the wheel can reach the floor from the start.
        e.transform().SetLocalPosition(Vec3(0, -0.2f, z));
        auto& w = e.AddComponent<WheelCollider>();
        w.radius = 0.33f;
        w.suspensionDistance = 0.25f;
        w.spring = 7000;
        w.damper = 300;
        return w;
    }
    // Heading in degrees: 0 along +z and positive toward +x, so a forward of (1, 0, 0) gives 90.
    float Yaw() const {
        const Vec3 f = bike.transform().forward();
        return std::atan2(f.x, f.z) * Math::Rad2Deg;
    }
};

TEST(Motorbike, SettlesUprightOnItsWheels) {
    Ride r;
    EXPECT_TRUE(r.ctl->frontWheel->isGrounded());
    EXPECT_TRUE(r.ctl->rearWheel->isGrounded());
    EXPECT_LT(r.ctl->TiltAngle(), 3.0f);
    EXPECT_FALSE(r.ctl->crashed);
    EXPECT_EQ(r.t.Errors(), 0u);
}

TEST(Motorbike, ThrottleAcceleratesForwardUpToMaxSpeed) {
    Ride r;
    // Lowered so that the bike reaches its limit well within the nine seconds simulated.
    r.ctl->maxSpeed = 8;
    r.ctl->SetInput(1, 0);
    r.t.Step(kStep, 50);
    const float after1s = r.ctl->forwardSpeed();
    EXPECT_GT(after1s, 1.5f);
    EXPECT_GT(r.bike.transform().position().z, 0.5f);
    r.t.Step(kStep, 400);
    EXPECT_NEAR(r.ctl->forwardSpeed(), 8, 1.0f) << "no drive above maxSpeed";
    EXPECT_NEAR(r.bike.transform().position().x, 0, 0.2f) << "goes straight without steer";
    EXPECT_LT(r.ctl->TiltAngle(), 5.0f) << "held upright";
    EXPECT_FALSE(r.ctl->crashed);
    EXPECT_EQ(r.t.Errors(), 0u);
}

TEST(Motorbike, SteerTurnsTheBikeAndLeansTheModelIntoTheTurn) {
    // Multiplying a result by `steer` lets one lower bound serve both directions: a yaw of -20
    // with steer -1 becomes 20.
    for (float steer : {1.f, -1.f}) {
        SCOPED_TRACE(steer);
        Ride r;
        // Gains speed in a straight line for 1.5 s first, since a bike has to be rolling for steer
        // to turn it.
        r.ctl->SetInput(1, 0);
        r.t.Step(kStep, 75);
        r.ctl->SetInput(0.5f, steer);
        r.t.Step(kStep, 50);
        EXPECT_GT(r.Yaw() * steer, 15.0f) << "positive steer turns right (toward +x)";
        // Rolling right tips the model's up toward its parent's +x.
        const Vec3 modelUp = r.model.transform().localRotation() * Axis::Up;
        EXPECT_GT(modelUp.x * steer, 0.1f);
        EXPECT_GT(r.ctl->lean() * steer, 5.0f);
        // The wheel model sits on the wheel's pose, steered.
        Vec3 p;
        Quat q;
        r.ctl->frontWheel->GetWorldPose(p, q);
        EXPECT_NEAR(glm::distance(r.frontModel.transform().position(), p), 0, 1e-4f);
        EXPECT_FALSE(r.ctl->crashed);
    }
}

TEST(Motorbike, HandBrakeStopsTheBikeWhereCoastingDoesNot) {
    // The coasting run is the control: it shows that the brake stops the bike, not drag or rolling
    // losses.
    for (bool brake : {false, true}) {
        SCOPED_TRACE(brake ? "hand brake" : "coasting");
        Ride r;
        r.ctl->SetInput(1, 0);
        r.t.Step(kStep, 100);
        ASSERT_GT(r.ctl->forwardSpeed(), 3.0f);
        r.ctl->SetInput(0, 0);
        if (brake) {
            // Pulled by name with an integer argument, 1 for on, the way a scene binding would do
            // it.
            const OperationInfo* op = r.ctl->type().FindOperation("HandBrake");
            ASSERT_NE(op, nullptr);
            OperationArg on;
            on.kind = OperationArg::Kind::Int;
            on.intValue = 1;
            op->invoke(*r.ctl, on);
            EXPECT_TRUE(r.ctl->handBrake());
        }
        r.t.Step(kStep, 150);
        if (brake) {
            EXPECT_LT(std::abs(r.ctl->forwardSpeed()), 0.5f);
            EXPECT_GT(r.ctl->rearWheel->brakeTorque, 0.f);
        } else {
            EXPECT_GT(r.ctl->forwardSpeed(), 2.0f);
        }
    }
}

TEST(Motorbike, ReverseThrottleBrakesWhileRollingForward) {
    Ride r;
    r.ctl->SetInput(1, 0);
    r.t.Step(kStep, 100);
    r.ctl->SetInput(-1, 0);
    r.t.Step(kStep, 100);
    // There is no lower bound, so a bike that has stopped and begun to roll backward passes too.
    EXPECT_LT(r.ctl->forwardSpeed(), 0.6f);
}

TEST(Motorbike, TippedOverItCrashesAndKillsOnce) {
    Ride r;
    // Rolls the bike 80 degrees about its forward axis, nearly flat on its side; a single step
    // must be enough to notice.
    r.body->MoveRotation(Math::AngleAxis(80, Axis::Forward));
    r.t.Step(kStep);
    EXPECT_TRUE(r.ctl->crashed);
    EXPECT_FALSE(r.ctl->engineRunning);
    // Another second lying on its side must not kill again.
    r.t.Step(kStep, 50);
    EXPECT_EQ(r.ctl->kills, 1);
    EXPECT_EQ(r.handled, 1);
    r.ctl->SetInput(1, 0);
    r.t.Step(kStep);
    EXPECT_EQ(r.ctl->rearWheel->motorTorque, 0.f) << "a crashed bike does not drive";
}

TEST(Motorbike, AHardHitCrashesAndASoftOneDoesNot) {
    // The expected result is computed from crashSpeed, so a changed default does not break the
    // test. Both outcomes are covered only while crashSpeed is at least 4 and below 20.
    for (float speed : {4.f, 20.f}) {
        SCOPED_TRACE(speed);
        Ride r;
        Entity& wall = r.t.Create("Wall");
        // The wall's near face is at z = 2.75 and the bike's box ends at about 0.9. The gap of
        // 1.85 takes about 0.46 s at speed 4, inside the 0.8 s simulated.
        wall.transform().SetPosition(Vec3(0, 1, 3));
        wall.AddComponent<BoxCollider>().size = Vec3(10, 4, 0.5f);
        r.body->SetVelocity(Vec3(0, 0, speed));
        r.t.Step(kStep, 40);
        EXPECT_EQ(r.ctl->crashed, speed > r.ctl->crashSpeed);
        EXPECT_EQ(r.handled, speed > r.ctl->crashSpeed ? 1 : 0);
    }
}

TEST(Motorbike, KillRunsTheOverrideAndTheHandler) {
    Ride r;
    const OperationInfo* op = r.ctl->type().FindOperation("Kill");
    ASSERT_NE(op, nullptr);
    op->invoke(*r.ctl, OperationArg{});
    EXPECT_EQ(r.ctl->kills, 1);
    EXPECT_EQ(r.handled, 1);
    EXPECT_TRUE(r.ctl->crashed);
    EXPECT_FALSE(r.ctl->engineRunning);
}

TEST(Motorbike, EngineAxesDriveItWithoutAnOverride) {
    Ride r;
    // Drops the override that Ride set, so the gamepad axis below becomes the source of the
    // throttle.
    r.ctl->ClearInput();
    InputSystem::Of(r.t.world).SetGamepadAxis(GamepadAxis::LeftY, 1);
    r.t.Step(kStep, 50);
    EXPECT_FLOAT_EQ(r.ctl->throttle(), 1);
    EXPECT_GT(r.ctl->forwardSpeed(), 1.0f);
}

}  // namespace
}  // namespace ib
