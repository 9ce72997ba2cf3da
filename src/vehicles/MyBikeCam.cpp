/*
 * Places a chase camera behind a target and handles the keys that right the bike or reload the
 * scene. OnFrame looks up the target's body before the keys, since RestBike pushes that body, and
 * runs the keys and the cooldown before it tests `Switch`, so they work while the camera is held.
 */
#include "vehicles/MyBikeCam.h"

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

namespace ib {

namespace {
// What the kick does depends on mass and step length: over a 0.02 s step it gives 10,000 N·s,
// which sends a 1000 kg body up at 10 m/s.
const Vec3 kResetKick{0, 500000, 0};  // [N, over one physics step]
constexpr float kResetCooldown = 2;   // [seconds]
// Leaves the turn rate to `smooth` alone.
constexpr float kNoSpeedLimit = Physics::kInfinity;
}  // namespace

void MyBikeCam::OnStart() {
    if (Entity* t = target.Get()) myRigidbody = t->GetComponent<Rigidbody>();
}

void MyBikeCam::OnFrame() {
    Entity* followed = target.Get();
    if (!followed) return;
    myRigidbody = followed->GetComponent<Rigidbody>();
    // The keys, or on a pad the top face button (right the bike) and Back (start over).
    if (Input::GetKeyDown(Key::G) || Input::GetGamepadButtonDown(GamepadButton::North)) RestBike();
    if (Input::GetKeyDown(Key::R) || Input::GetGamepadButtonDown(GamepadButton::Back))
        Scenes::LoadScene(Scenes::ActiveIndex());
    const float dt = Time::Delta();
    // The countdown must land on exactly 0, because RestBike tests for that: with 0.01 s left, a
    // 0.016 s frame gives 0 and not -0.006.
    if (restTime != 0) restTime = Math::MoveTowards(restTime, 0, dt);
    if (Switch != 0) return;

    Transform& cam = transform();
    const Transform& t = followed->transform();
    // Damped as an angle, so a heading going from 350 to 10 degrees turns by 20 and not back by
    // 340.
    const float yaw =
        Math::SmoothDampAngle(cam.eulerAngles().y, t.eulerAngles().y, yVelocity, smooth, kNoSpeedLimit, dt);
    cam.SetEulerAngles({Angle, yaw, 0});
    // Opposite to the view, so the camera looks at the pivot. At a pitch of 20 degrees and a
    // distance of 5 it stands about 4.7 m behind the pivot and 1.7 m above it.
    const Vec3 dir = cam.rotation() * -Axis::Forward;
    const Vec3 pivot = t.position() + Vec3(0, height, 0);
    cam.SetPosition(pivot + dir * AdjustLineOfSight(pivot, dir));
}

float MyBikeCam::AdjustLineOfSight(const Vec3& from, const Vec3& direction) const {
    RaycastHit hit;
    if (Physics::Raycast(from, direction, hit, distance, lineOfSightMask))
        return glm::length(hit.point - from);
    return distance;
}

void MyBikeCam::RestBike() {
    if (restTime != 0) return;
    Rigidbody& body = *myRigidbody;
    body.AddForce(kResetKick, ForceMode::Force);
    // Zero pitch and roll stand the bike upright; only the camera's yaw is kept.
    body.MoveRotation(Math::Euler(0, transform().eulerAngles().y, 0));
    restTime = kResetCooldown;
}

namespace {
const bool reflected = [] {
    Reflect<MyBikeCam>()
        .Field("target", &MyBikeCam::target)
        .Field("smooth", &MyBikeCam::smooth)
        .Field("distance", &MyBikeCam::distance)
        .Field("height", &MyBikeCam::height)
        .Field("Angle", &MyBikeCam::Angle)
        .Field("lineOfSightMask", &MyBikeCam::lineOfSightMask)
        .Field("Switch", &MyBikeCam::Switch)
        .Call("RestBike", &MyBikeCam::RestBike);
    return true;
}();
}  // namespace

}  // namespace ib
