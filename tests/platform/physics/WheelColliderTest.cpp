/*
 * Drives a four-wheeled car on flat ground to test suspension, wheel poses, motor and brakes. The
 * fixture builds the ground, a 1000 kg body and a wheel collider near each corner; the tests step
 * the world until the car has settled, then change body or wheel settings and step again. Expected
 * values come from static balance and rolling geometry, so the settling steps have to come before
 * any measurement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

using namespace ib;
using namespace ib::test;

namespace {
constexpr double kStep = 0.02;

class Car : public ::testing::Test {
protected:
    void SetUp() override {
        MakeBox(t, "Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
        car = &MakeBox(t, "Car", Vec3(0, 1.2f, 0), Vec3(2, 0.5f, 4), Body::Dynamic, false, true);
        body = car->GetComponent<Rigidbody>().Get();
        body->mass = 1000;
        // The loops put the wheel at x = -0.9, z = -1.5 first, and that is the wheels[0] which the
        // tests measure. Mounts sit 0.3 below the body's centre.
        const float xs[] = {-0.9f, 0.9f}, zs[] = {-1.5f, 1.5f};
        for (float x : xs)
            for (float z : zs) {
                Entity& w = t.Create("Wheel", car);
                w.transform().SetLocalPosition(Vec3(x, -0.3f, z));
                auto& wheel = w.AddComponent<WheelCollider>();
                wheel.radius = 0.35f;
                wheel.suspensionDistance = 0.3f;
                wheels.push_back(&wheel);
            }
    }
    // How far the first wheel's pose hangs below its mount [metres].
    float Hang() const {
        Vec3 p;
        Quat q;
        wheels[0]->GetWorldPose(p, q);
        // Projecting on the wheel's up axis keeps the result a suspension length even when the car
        // is tilted. It is positive when the wheel is below its mount.
        return glm::dot(wheels[0]->transform().position() - p, wheels[0]->transform().up());
    }
    TestWorld t;
    Entity* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(Car, RestsOnItsSuspensionAndTheWheelsDropWhenLifted) {
    t.Step(kStep, 150);
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
    // Spring 35000 N/m under a quarter of 1000 kg: about 0.07 of compression.
    EXPECT_NEAR(wheels[0]->compression(), 1000 * 9.81f / 4 / 35000, 0.02f);
    EXPECT_NEAR(Hang(), 0.3f - wheels[0]->compression(), 1e-4f);
    const float bodyHeight = car->transform().position().y;
    // Upwards from the ground: radius 0.35, the remaining suspension of about 0.3 - 0.07 = 0.23,
    // then 0.3 from mount to body centre, which makes about 0.88.
    EXPECT_NEAR(bodyHeight, 0.3f + 0.35f + 0.3f - wheels[0]->compression(), 0.03f);

    // An extended wheel reaches 0.3 + 0.3 + 0.35 = 0.95 below the body's centre, so at a height of
    // 6 no wheel can touch the ground.
    body->MovePosition(Vec3(0, 6, 0));
    body->SetVelocity(Vec3(0));
    t.Step(kStep);
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_NEAR(Hang(), 0.3f, 1e-4f) << "fully extended in the air";
    EXPECT_EQ(t.Errors(), 0u);
}

TEST_F(Car, WheelsSpinWithTheDistanceRolled) {
    t.Step(kStep, 100);
    body->SetVelocity(Vec3(0, 0, 5));
    const float z0 = car->transform().position().z;
    t.Step(kStep, 10);
    const float rolled = car->transform().position().z - z0;
    EXPECT_GT(rolled, 0.5f);
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
    Vec3 p;
    Quat q;
    wheels[0]->GetWorldPose(p, q);
    // The pose's turn about the wheel's axle, against the car's own rotation.
    Quat spin = glm::inverse(wheels[0]->transform().rotation()) * q;
    // A turn by a about the x axis has x = sin(a / 2) and w = cos(a / 2), so this recovers a. It
    // is the total spin, while the distance is counted from z0, so the car must hardly roll while
    // it settles.
    float angle = 2 * std::atan2(spin.x, spin.w);
    float expected = std::fmod(rolled / 0.35f, 2 * Math::Pi);
    // Angles just above 0 and just below a full turn are nearly the same. The remainder folds the
    // difference into -pi to pi so that they compare as close.
    float diff = std::remainder(angle - expected, 2 * Math::Pi);
    EXPECT_NEAR(diff, 0, 0.15f);
    // Steering turns the pose about the wheel's up axis.
    wheels[0]->steerAngle = 30;
    // No step runs after the steering change, so the pose must read the angle when asked. Spin
    // about the axle leaves the axle's direction alone, so the 30 degrees come from steering only.
    wheels[0]->GetWorldPose(p, q);
    Vec3 axle = q * Axis::Right;
    EXPECT_NEAR(Math::Angle(axle, wheels[0]->transform().right()), 30, 1);
}

TEST_F(Car, MotorTorqueDrivesAndBrakesStop) {
    t.Step(kStep, 50);
    for (auto* w : wheels) w->motorTorque = 800;
    t.Step(kStep, 100);
    const float speed = body->velocity().z;
    EXPECT_GT(speed, 2.0f);
    // The motor is cut as the brakes go on, so the braking is not measured against drive torque.
    // The 100 steps give the car 2 s to stop.
    for (auto* w : wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 5000;
    }
    t.Step(kStep, 100);
    EXPECT_LT(std::abs(body->velocity().z), 0.1f);
}

}  // namespace
