#pragma once
// The engine's math conventions over GLM: x right, y up, z forward (left-handed, as the game's scenes
// are authored); Euler angles in degrees applied Z, then X, then Y; rotations as quaternions.
// One unit of length is one metre everywhere (positions, sizes, distances; speeds in m/s,
// accelerations in m/s²), and times are in seconds; comments say "metres", never "units".

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ib {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A linear RGBA colour, each channel in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
};

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace Axis

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

/// The identity rotation.
inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}
/// Rotation from Euler angles [degrees]: about Z first, then X, then Y (world axes).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
/// Euler angles [degrees, each in [0, 360)] that `Euler` turns back into `q`.
Vec3 ToEuler(const Quat& q);
/// Rotation about `axis` (need not be unit length) by `degrees`.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible. A zero
/// forward gives the identity; a forward parallel to `up` picks another up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::Up);
/// Smallest rotation turning direction `from` into direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Angle between two rotations [degrees, 0..180].
float Angle(const Quat& a, const Quat& b);
/// Angle between two directions [degrees, 0..180]; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
/// Rotates from `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// Clamps `t` to [0, 1].
inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// Linear interpolation with `t` clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// Where `v` lies between `a` and `b`, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
/// Spherical interpolation, `t` clamped to [0, 1], the shorter way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Spherical interpolation of directions: angle and length both interpolated, `t` clamped.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// A view matrix from `eye` looking at `target` with `up` upward (left-handed, as the cameras are).
Mat4 LookAtView(const Vec3& eye, const Vec3& target, const Vec3& up);
/// A perspective projection: vertical field of view [degrees], width / height, clip planes [metres]
/// (left-handed, depth mapped to [-1, 1], as the cameras' are).
Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);

/// Shortest signed difference from angle `current` to `target` [degrees, in (-180, 180]].
float DeltaAngle(float current, float target);
/// `t` wrapped into [0, length).
float Repeat(float t, float length);

/// Critically damped approach of `current` to `target` in about `smoothTime` seconds, keeping the
/// rate in `velocity` between calls; `maxSpeed` caps the rate [m/s]; `dt` [seconds, >= 0].
/// Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
/// The same for an angle [degrees], taking the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float dt);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float dt);

/// Whether two floats differ by less than a small tolerance relative to their size.
bool Approximately(float a, float b);

}  // namespace Math
}  // namespace ib
