/*
 * Turns drag and right-stick input into one orbit step per frame. OnFrame gathers the two
 * readings, FrameTurn converts them to degrees without changing any state, and FollowingCamera
 * finds the orbit camera that receives the step. The cached `orbit_` is the only thing kept from
 * frame to frame.
 */
#include "player/CameraTurnInput.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/thirdperson/OrbitCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/DragArea.h"
#include "player/Character.h"

namespace ib {
namespace {
const bool reflected = [] {
    Reflect<CameraTurnInput>()
        .Field("dragArea", &CameraTurnInput::dragArea)
        .Field("dragDegreesPerPixel", &CameraTurnInput::dragDegreesPerPixel)
        .Field("stickSpeed", &CameraTurnInput::stickSpeed)
        .Field("turnSpeed", &CameraTurnInput::turnSpeed)
        .Field("invertY", &CameraTurnInput::invertY);
    return true;
}();

// Stick readings below this are the stick at rest.
constexpr float kStickDeadZone = 0.2f;

float DeadZoned(float v) {
    if (!std::isfinite(v) || std::abs(v) < kStickDeadZone) return 0;
    // Rescales what lies beyond the dead zone so that the turn starts from 0 at its edge instead
    // of jumping: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and full deflection still gives 1 or -1.
    return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}
}  // namespace

Vec2 CameraTurnInput::FrameTurn(Vec2 dragPixels, Vec2 stick, float dt) const {
    const float speed = std::isfinite(turnSpeed) && turnSpeed > 0 ? turnSpeed : 1;
    // Only the stick is multiplied by dt: it asks for a rate, while a drag is already the distance
    // moved.
    Vec2 turn =
        dragPixels * dragDegreesPerPixel + Vec2(DeadZoned(stick.x), DeadZoned(stick.y)) * stickSpeed * dt;
    turn *= speed;
    if (invertY) turn.y = -turn.y;
    return turn;
}

OrbitCamera* CameraTurnInput::FollowingCamera() {
    // The form cameras take turns being the main one; look it up again only when it changed.
    const Ref<Camera> main = Camera::main();
    Camera* cam = main.Get();
    if (OrbitCamera* o = orbit_.Get(); o && cam && &o->entity() == &cam->entity()) return o;
    // With no main camera the cache is emptied and null returned, so OnFrame drops the turn.
    orbit_ = cam ? cam->GetComponent<OrbitCamera>() : Ref<OrbitCamera>();
    return orbit_.Get();
}

void CameraTurnInput::OnFrame() {
    DragArea* area = dragArea.Get();
    // Taken before the pause and death checks, so a drag made then is taken but not applied.
    const Vec2 drag = area ? area->TakeDelta() / area->canvasScale() : Vec2(0, 0);
    const float dt = Time::Delta();
    if (dt <= 0) return;  // paused: the view holds still
    if (Ref<Character> hub = Character::Instance(); hub && hub->IsDead()) return;
    const InputSystem& input = InputSystem::Of(world());
    const Vec2 stick(input.GetGamepadAxis(GamepadAxis::RightX), input.GetGamepadAxis(GamepadAxis::RightY));
    const Vec2 turn = FrameTurn(drag, stick, dt);
    if (turn.x == 0 && turn.y == 0) return;
    if (OrbitCamera* orbit = FollowingCamera()) orbit->AddOrbitDelta(turn);
}

}  // namespace ib
