#pragma once
// A third-person camera on the camera entity: it orbits a pivot above `target`, framed by one of its
// named states, and is pulled in front of walls between the pivot and the view.
//
// Each OnLateFrame (after the characters moved): the orbit angles advance by the held orbit input,
// the pivot (target origin + height) and the framing (distance, height, right offset, fov) close
// 1 - e^(-smoothFollow·dt) of their gap to the target and the current state, then the entity is
// placed at pivot + rotation × (rightOffset, 0, -distance), looking along the orbit rotation. The
// camera runs on game time: a paused game (time scale 0) leaves it where it is.
//
// Orbit angles: yaw about the world up axis, pitch positive looking down, clamped to
// [minPitch, maxPitch] [degrees].

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/packages/thirdperson/OrbitCameraState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace ib {

class Entity;
struct FieldInfo;

class OrbitCamera : public Behaviour {
public:
    /// The followed entity; without one the camera stays put.
    Ref<Entity> target;
    /// The framings by name; an empty list behaves as one default state.
    std::vector<OrbitCameraState> states{OrbitCameraState{}};
    /// The state used from the start (and the one ChangeState has chosen since).
    std::string currentState = "Default";
    /// Orbit angles [degrees].
    float yaw = 0;
    float pitch = 15;
    float minPitch = -40;
    float maxPitch = 70;
    /// Orbit rate at full input [degrees per game second], x for yaw, y for pitch.
    Vec2 orbitSpeed{180, 120};
    /// Pull the camera in front of solid colliders between the pivot and the view.
    bool avoidCollisions = true;
    /// Gap kept in front of a wall hit [metres, >= 0].
    float collisionOffset = 0.2f;

    /// Holds the orbit input in [-1, 1]² (a stick: x turns right, y looks up) until set again.
    void SetOrbitInput(Vec2 input);
    /// The player's turn settings, process-wide: orbit speeds times `speedScale` [0.25, 3; default 1],
    /// and the look up/down input reversed when `invertPitch`.
    static void SetTurnSettings(float speedScale, bool invertPitch);
    static float turnScale();
    static bool pitchInverted();
    /// Turns the orbit now by `degrees` (x turns right, y looks up), as a drag across the screen does;
    /// pitch stays within [minPitch, maxPitch].
    void AddOrbitDelta(Vec2 degrees);
    /// Shakes the view for `seconds`, by up to `amplitude` metres at first and fading to nothing (a
    /// heavy blow). A shake stronger than what is left of the current one replaces it.
    void Shake(float amplitude, float seconds);
    /// The shake's offset now [metres, world], zero when still.
    Vec3 shakeOffset() const;
    /// Switches to the state named `name`: blending there at its smoothFollow rate, or at once
    /// (pivot included) when `smooth` is false. Throws std::out_of_range for an unknown name.
    void ChangeState(const std::string& name, bool smooth = true);
    /// Scene operations: ChangeState(name) blended, and at once.
    void ChangeStateByName(const std::string& name) { ChangeState(name, true); }
    void ChangeStateInstant(const std::string& name) { ChangeState(name, false); }
    /// Places the camera on its state and target now, with no smoothing.
    void Snap();

    /// The framing now in use (blending toward the current state's).
    const OrbitCameraState& current() const { return blended_; }
    /// The state being blended to.
    const OrbitCameraState& targetState() const;
    /// The point orbited [world].
    const Vec3& pivot() const { return pivot_; }

    void OnStart() override;
    void OnLateFrame() override;

private:
    const OrbitCameraState& Find(const std::string& name) const;
    void Place();

    OrbitCameraState blended_;
    Vec3 pivot_{0, 0, 0};
    Vec2 orbitInput_{0, 0};
    bool placed_ = false;
    float shakeAmplitude_ = 0;  // at the shake's start [metres]
    float shakeLength_ = 0;     // [seconds]
    float shakeLeft_ = 0;       // [seconds]
    float shakeClock_ = 0;      // phase of the shake's wobble [seconds]
    Ref<Component> camera_;     // a Camera on this entity, when there is one
    const FieldInfo* fovField_ = nullptr;
    std::vector<RaycastHit> hits_ = Physics::HitList();  // reused by the wall probe
};

}  // namespace ib
