/*
 * Supplies the rotation, angle, stepping and smoothing helpers built on glm. Angles go in and out
 * in degrees and are converted to radians just around the trigonometric calls, and the view and
 * projection matrices are left-handed. Vectors too short to give a direction take an early return
 * or a fallback instead of being divided by their length. No state is kept here: SmoothDamp's
 * velocity belongs to the caller.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace ib::Math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Identity();
    // glm::angleAxis expects a unit axis, hence the division.
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quat Euler(const Vec3& d) {
    // Z first, then X, then Y: the right-most factor applies first.
    return AngleAxis(d.y, Axis::Up) * AngleAxis(d.x, Axis::Right) * AngleAxis(d.z, Axis::Forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in [0,
    // 360). An input of -90 gives 270.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix R = Ry * Rx * Rz; element (row 1, col 2) is -sin(x).
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sx = -m[2][1];
    // Rounding can push the element slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    // Near a pitch of 90 degrees cos(x) approaches 0, and both atan2 calls below would work on
    // rounding noise.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        x = sx > 0 ? Pi / 2 : -Pi / 2;
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return Identity();
    Vec3 f = forward / len;
    Vec3 u = up;
    // The operand order sets the handedness: up Y crossed with forward Z gives right X.
    Vec3 r = glm::cross(u, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular up.
        u = std::abs(f.z) < 0.9f ? Axis::Forward : Axis::Right;
        r = glm::cross(u, f);
    }
    r = glm::normalize(r);
    // Recomputed because the given up need not be perpendicular to forward, and the matrix needs
    // orthogonal columns.
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return Identity();
    Vec3 a = from / lf, b = to / lt;
    float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    if (d > 0.999999f) return Identity();
    // Opposite vectors have no usable cross product, so the half turn uses an axis perpendicular
    // to `a`, built from Right, or from Up when `a` lies along Right.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Axis::Right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Axis::Up, a);
        return AngleAxis(180.0f, axis);
    }
    return AngleAxis(std::acos(d) * Rad2Deg, glm::cross(a, b));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, so 0.7071 gives 2 * 45 = 90 degrees.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * Rad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-6f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; a larger allowance stops at `to`.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0;
    // Also works for a descending range: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((v - a) / (b - a));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat bb = glm::dot(a, b) < 0 ? -b : b;  // the shorter way
    return glm::normalize(glm::slerp(a, bb, t));
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return Lerp(a, b, t);
    Quat turn = FromToRotation(a, b);
    Quat part = Slerp(Identity(), turn, t);
    // Direction and length are blended separately, so going from length 2 to length 4 at t = 0.5
    // gives length 3.
    return (part * (a / la)) * (la + (lb - la) * t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself, so repeated steps end exactly on it.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float Repeat(float t, float length) {
    if (length <= 0) return 0;
    // floor rounds down for negatives too: -90 with length 360 gives -90 + 360 = 270.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below. Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Steps a critically damped spring toward the target. The caller must pass the same `velocity`
// variable on each call, as it carries the motion from one step to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x, the decay over this step, without calling exp.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits the speed; the target is then moved to
    // match.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // output equals originalTo by now, so this sets the velocity to 0.
        velocity = (output - originalTo) / dt;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float dt) {
    // Moves the target to the nearest equivalent angle: from 350 to 10 it becomes 370, so the
    // result can leave [0, 360).
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, dt);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt) {
    Vec3 out;
    // Per axis, with the speed cap spread over the axes by the distance's direction.
    Vec3 d = target - current;
    float len = glm::length(d);
    // For a distance of (3, 4, 0) and maxSpeed 10 the caps are 6 and 8, which together make 10.
    Vec3 cap = len > 1e-9f ? glm::abs(d / len) * maxSpeed : Vec3(maxSpeed);
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, std::max(cap[i], 1e-6f), dt);
    return out;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000, and has a small fixed
    // floor so that values near 0 can still match.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8);
}

Mat4 LookAtView(const Vec3& eye, const Vec3& target, const Vec3& up) {
    return glm::lookAtLH(eye, target, up);
}

Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // The NO variant maps depth to [-1, 1]; the angle is the vertical field of view.
    return glm::perspectiveLH_NO(fovDegrees * Deg2Rad, aspect, nearPlane, farPlane);
}

}  // namespace ib::Math
