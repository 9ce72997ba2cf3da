/*
 * Keeps a camera orbiting a smoothed pivot above its target. Input changes only yaw and pitch;
 * each late frame then eases blended_ and pivot_ toward the chosen state and the target, and Place
 * turns them into a position, a rotation and a field of view. Snap takes the same route without
 * easing and must run once with a target before easing makes sense, which placed_ records. The
 * turn settings are shared by all orbit cameras in the process.
 */
#include "platform/packages/thirdperson/OrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ib {

namespace {
const bool reflected = [] {
    Reflect<OrbitCamera>()
        .Field("target", &OrbitCamera::target)
        .Field("states", &OrbitCamera::states)
        .Field("currentState", &OrbitCamera::currentState)
        .Field("yaw", &OrbitCamera::yaw)
        .Field("pitch", &OrbitCamera::pitch)
        .Field("minPitch", &OrbitCamera::minPitch)
        .Field("maxPitch", &OrbitCamera::maxPitch)
        .Field("orbitSpeed", &OrbitCamera::orbitSpeed)
        .Field("avoidCollisions", &OrbitCamera::avoidCollisions)
        .Field("collisionOffset", &OrbitCamera::collisionOffset)
        .Call("ChangeState", &OrbitCamera::ChangeStateByName)
        .Call("ChangeStateInstant", &OrbitCamera::ChangeStateInstant)
        .Call("Snap", &OrbitCamera::Snap);
    return true;
}();

const OrbitCameraState kFallback{};

float Approach(float current, float goal, float t) {
    return current + (goal - current) * t;
}
float g_turnScale = 1;
bool g_invertPitch = false;
}  // namespace

const OrbitCameraState& OrbitCamera::Find(const std::string& name) const {
    for (const OrbitCameraState& s : states)
        if (s.name == name) return s;
    // The fallback applies only to an empty list; with states present, an unknown name is an
    // error.
    if (states.empty()) return kFallback;
    throw std::out_of_range("OrbitCamera has no state \"" + name + "\"");
}

const OrbitCameraState& OrbitCamera::targetState() const {
    return Find(currentState);
}

void OrbitCamera::SetTurnSettings(float speedScale, bool invertPitch) {
    // Only NaN differs from itself, so it falls back to 1; a scale of 10 is clamped to 3.
    g_turnScale = speedScale == speedScale ? Math::Clamp(speedScale, 0.25f, 3.0f) : 1.0f;
    g_invertPitch = invertPitch;
}
float OrbitCamera::turnScale() {
    return g_turnScale;
}
bool OrbitCamera::pitchInverted() {
    return g_invertPitch;
}

void OrbitCamera::SetOrbitInput(Vec2 input) {
    orbitInput_ = Vec2(Math::Clamp(input.x, -1, 1), Math::Clamp(input.y, -1, 1));
}

void OrbitCamera::AddOrbitDelta(Vec2 degrees) {
    // A NaN or infinite drag would otherwise stay in yaw and spoil later frames.
    if (!std::isfinite(degrees.x) || !std::isfinite(degrees.y)) return;
    const float look = g_invertPitch ? -degrees.y : degrees.y;
    yaw = Math::Repeat(yaw + degrees.x * g_turnScale, 360);
    // Positive pitch looks down, so an upward drag is subtracted. Only the angles change here; the
    // entity moves at the next Place.
    pitch = Math::Clamp(pitch - look * g_turnScale, minPitch, maxPitch);
}

void OrbitCamera::Shake(float amplitude, float seconds) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(amplitude > 0) || !(seconds > 0) || !std::isfinite(amplitude) || !std::isfinite(seconds)) return;
    // Strength left in the running shake, fading linearly: 0.4 m over 2 s with 0.5 s left gives
    // 0.1 m, so a new shake of 0.05 m is dropped and one of 0.2 m takes over.
    const float left = shakeLength_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeLength_ : 0;
    if (amplitude < left) return;
    shakeAmplitude_ = amplitude;
    shakeLength_ = seconds;
    shakeLeft_ = seconds;
}

Vec3 OrbitCamera::shakeOffset() const {
    if (shakeLeft_ <= 0 || shakeLength_ <= 0) return {0, 0, 0};
    // A wobble of a few incommensurate frequencies: it never settles into a visible rhythm, and it
    // draws on no random stream, so a shake leaves the game's own draws as they were.
    const float a = shakeAmplitude_ * shakeLeft_ / shakeLength_;
    const float t = shakeClock_;
    // The weights keep x and y within the faded amplitude and z within half of it.
    return Vec3(std::sin(t * 71.f) * 0.6f + std::sin(t * 113.f) * 0.4f, std::sin(t * 89.f + 1.3f),
                std::sin(t * 97.f + 2.1f) * 0.5f) *
           a;
}

void OrbitCamera::ChangeState(const std::string& name, bool smooth) {
    Find(name);  // throws before anything changes
    currentState = name;
    if (!smooth) Snap();
}

void OrbitCamera::Snap() {
    const OrbitCameraState& s = targetState();
    blended_ = s;
    const Entity* t = target.Get();
    // The framing is already set by now, but placed_ stays false, so the first late frame with a
    // target snaps again.
    if (!t) return;  // placed once a target is set
    pivot_ = t->transform().position() + Axis::Up * s.height;
    placed_ = true;
    Place();
}

void OrbitCamera::OnStart() {
    // The camera's field of view is set through its registered field, so this package needs no
    // link to the renderer.
    if (Component* cam = entity().FindComponentByTypeName("Camera"))
        if (const FieldInfo* f = cam->type().FindField("fieldOfView"); f && f->desc->setFloat) {
            // Set together, so a live camera_ implies a valid fovField_ in Place.
            camera_ = Ref<Component>(cam);
            fovField_ = f;
        }
    Snap();
}

void OrbitCamera::OnLateFrame() {
    const float dt = Time::Delta();
    if (dt <= 0) return;  // paused: the view holds still
    const Entity* t = target.Get();
    if (!t) return;
    // A target assigned after start is framed at once instead of being approached from the world
    // origin.
    if (!placed_) Snap();

    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
        // Shake does not reset this clock, so a replacing shake carries on from the current phase.
        shakeClock_ += dt;
    }
    const float turn = g_turnScale * dt;
    const float look = g_invertPitch ? -orbitInput_.y : orbitInput_.y;
    yaw = Math::Repeat(yaw + orbitInput_.x * orbitSpeed.x * turn, 360);
    pitch = Math::Clamp(pitch - look * orbitSpeed.y * turn, minPitch, maxPitch);

    const OrbitCameraState& goal = targetState();
    // A rate of 10 over 0.02 s closes about 18% of the gap. The exponential makes two half steps
    // equal one full step for a still goal, and a negative rate counts as 0, which holds the view.
    const float k = 1 - std::exp(-std::max(goal.smoothFollow, 0.f) * dt);
    blended_.name = goal.name;  // same text most frames: no allocation once settled
    blended_.distance = Approach(blended_.distance, goal.distance, k);
    blended_.height = Approach(blended_.height, goal.height, k);
    blended_.rightOffset = Approach(blended_.rightOffset, goal.rightOffset, k);
    blended_.fov = Approach(blended_.fov, goal.fov, k);
    blended_.smoothFollow = goal.smoothFollow;
    pivot_ = Math::Lerp(pivot_, t->transform().position() + Axis::Up * blended_.height, k);
    Place();
}

void OrbitCamera::Place() {
    const Quat rotation = Math::Euler(pitch, yaw, 0);
    const Vec3 offset = rotation * Vec3(blended_.rightOffset, 0, -blended_.distance);
    Vec3 position = pivot_ + offset;
    // The probe runs along the whole offset, shoulder shift included, so it tests the line the
    // camera really sits on.
    const float length = glm::length(offset);
    if (avoidCollisions && length > 1e-4f) {
        const Vec3 dir = offset / length;
        Physics::RaycastAll(pivot_, dir, hits_, length);
        const Entity* followed = target.Get();
        for (const RaycastHit& hit : hits_) {  // nearest first
            const Collider* c = hit.collider.Get();
            // Colliders on the followed entity or below it are skipped, or the hero would pull the
            // camera in.
            if (!c || (followed && c->entity().IsChildOf(*followed))) continue;
            // A wall 2.5 m away with a gap of 0.2 puts the camera at 2.3 m; a wall closer than the
            // gap puts it on the pivot.
            position = pivot_ + dir * std::max(0.f, hit.distance - collisionOffset);
            break;
        }
    }
    // The shake is added last and never stored in pivot_, so it cannot build up over frames.
    transform().SetPositionAndRotation(position + shakeOffset(), rotation);
    if (Component* cam = camera_.Get())
        fovField_->desc->setFloat(fovField_->address(cam->type().toObject(cam)), blended_.fov);
}

}  // namespace ib
