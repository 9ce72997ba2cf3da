#pragma once
// The player-flown aircraft. Every frame the stick turns it (horizontal: heading) and tilts its nose
// (vertical), both at fixed rates per frame; while the thrust button ("Shift") is held every physics
// step adds a velocity change along the nose, and the body's drag is all that slows it. It never
// banks. It is its object's killable: when the Health there runs out the level is lost. The model's
// propeller joint (found once, at start) spins, faster while thrusting, and stops with the aircraft.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "player/IKillable.h"

namespace ib {

class Entity;
class Rigidbody;

class AirCraft : public Behaviour, public IKillable {
public:
    /// Velocity added along the nose each physics step while thrusting [m/s, mass ignored].
    float speed = 2;
    /// Tilt added per frame per unit of vertical stick [degrees/frame].
    float pitch = 0;
    /// Kept for the scenes that set it; nothing reads it.
    float yaw = 0;
    /// Heading change per frame per unit of horizontal stick [degrees/frame].
    float roll = 0;
    /// The model's joint that spins below the aircraft (a missing one is skipped).
    std::string propellerJoint = "propeller";
    /// Propeller turns per second idling and under thrust.
    float idleSpin = 2;
    float thrustSpin = 6;

    /// Stops control and thrust for good and loses the level.
    void Die() override;

    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    /// How far the propeller has turned [degrees, within one turn].
    float propellerTurn() const { return propellerTurn_; }

private:
    bool power = false;
    float horizontal = 0;
    float vertical = 0;
    Ref<Rigidbody> m_Rigibody;
    /// Kept in [-60, 60] while the nose stops at ±30, so a stick held to one side winds up tilt
    /// that has to be unwound before the nose moves back [degrees].
    float tilt = 0;
    Ref<Entity> propeller_;
    float propellerTurn_ = 0;
};

}  // namespace ib
