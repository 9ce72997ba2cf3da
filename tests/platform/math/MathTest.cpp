/*
 * Checks the Math helpers for rotation, interpolation and damped angles against results worked out
 * by hand. Rotations are mainly compared by the vectors they turn or by the angle between them, so
 * different Euler triples for the same rotation both pass. Angles are in degrees.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

using namespace ib;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerTurnsTheAxesTheEngineWay) {
    struct Case {
        Vec3 euler, direction, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Axis::Forward, Axis::Right},  // yaw right: forward → +x
        {{90, 0, 0}, Axis::Forward, -Axis::Up},    // pitch down: forward → -y
        {{0, 0, 90}, Axis::Right, Axis::Up},       // roll: right → +y
        {{90, 90, 0}, Axis::Up, Axis::Right},      // X first, then Y: up → forward → right
        {{0, 90, 90}, Axis::Right, Axis::Up},      // Z first, then Y: right → up, and yaw keeps up
    };
    for (const auto& c : cases) ExpectVec(Math::Euler(c.euler) * c.direction, c.expected);
}

TEST(Math, ToEulerInvertsEuler) {
    const Vec3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {80, 300, 250}, {0, 0, 0}};
    // A triple such as {80, 300, 250} may come back as other numbers for the same rotation, so the
    // result is turned into a quaternion again before comparing.
    for (const auto& a : angles) {
        Quat q = Math::Euler(a);
        Quat back = Math::Euler(Math::ToEuler(q));
        EXPECT_LT(Math::Angle(q, back), 0.01f) << a.x << " " << a.y << " " << a.z;
    }
}

TEST(Math, LookRotationFacesTheDirectionWithUpKept) {
    Quat q = Math::LookRotation({1, 0, 1});
    ExpectVec(q * Axis::Forward, glm::normalize(Vec3(1, 0, 1)));
    EXPECT_NEAR((q * Axis::Up).y, 1, 1e-5);
    // A zero direction has no heading; the result must leave forward where it is.
    ExpectVec(Math::LookRotation({0, 0, 0}) * Axis::Forward, Axis::Forward);
    ExpectVec(Math::LookRotation({0, 1, 0}) * Axis::Forward, Axis::Up);  // parallel to up: still faces it
}

TEST(Math, InterpolationClampsAndTakesTheShortWay) {
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, -1), 0);
    // The range 5 to 5 is empty, and 0 is expected rather than a division by zero.
    EXPECT_FLOAT_EQ(Math::InverseLerp(5, 5, 3), 0);
    Quat a = Math::Euler(0, 10, 0), b = Math::Euler(0, 350, 0);
    EXPECT_NEAR(Math::ToEuler(Math::Slerp(a, b, 0.5f)).y, 0, 1e-3);  // through 0, not 180
    // Direction and length blend separately: halfway between lengths 1 and 2 is 1.5.
    ExpectVec(Math::Slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 0.5f), glm::normalize(Vec3(1, 0, 1)) * 1.5f);
}

TEST(Math, SmoothDampAngleIsCriticallyDampedTheShorterWay) {
    float v = 0, angle = 350;
    for (int i = 0; i < 200; ++i) {
        // v carries the speed from one call to the next, so it has to live outside the loop.
        float next = Math::SmoothDampAngle(angle, 10, v, 0.3f, 1e6f, 0.02f);
        // Moves up through 360 (the short way) and never overshoots 370.
        EXPECT_GE(next, angle - 1e-4f);
        EXPECT_LE(next, 370 + 1e-3f);
        angle = next;
    }
    EXPECT_NEAR(Math::DeltaAngle(angle, 10), 0, 0.01);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20);
}

}  // namespace
