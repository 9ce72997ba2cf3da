#pragma once
// A simulated body. Its colliders are those on its entity and on descendants without a body of
// their own; its centre of mass is the entity's origin. A dynamic body writes its pose back to the
// entity after every physics step; a kinematic one follows its entity. Moving a dynamic body's
// entity by hand teleports the body (velocity kept).
//
// Fields may be changed at any time; they are applied at the next physics step.

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace ib {

class PhysicsWorld;

/// How AddForce changes the velocity, for one physics step of dt seconds and a mass m.
enum class ForceMode {
    Force,           // Δv = F·dt/m, over the next step
    Acceleration,    // Δv = a·dt, over the next step (mass ignored)
    Impulse,         // Δv = J/m, at once
    VelocityChange,  // Δv as given, at once (mass ignored)
};

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    /// [kg, > 0]
    float mass = 1;
    /// Linear damping: every step v ← v · max(0, 1 − drag·dt) [1/s, >= 0].
    float drag = 0;
    /// The same for the angular velocity [1/s, >= 0].
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its entity's transform (or MovePosition/MoveRotation); pushes dynamic bodies.
    bool isKinematic = false;
    /// Locks rotation about the world axes.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    /// Linear velocity [m/s, world].
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity [radians/s, world axes].
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// Adds a force, acceleration, impulse or velocity change [world] (see ForceMode); a kinematic
    /// body ignores it.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque [N·m, world] over the next step.
    void AddTorque(const Vec3& torque);
    /// Moves the body and its entity to a world position.
    void MovePosition(const Vec3& position);
    /// Turns the body and its entity to a world rotation.
    void MoveRotation(const Quat& rotation);
    /// World pose of the body (its entity's).
    Vec3 position() const;
    Quat rotation() const;
    /// Whether the body is asleep (resting and not simulated until something touches it).
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    int bodyIndex_ = -1;
    // Kept while the body is not simulated yet; handed to the simulation when it is.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    // Forces (Force/Acceleration modes, as force) and torques waiting for the next step.
    Vec3 force_{0, 0, 0};
    Vec3 torque_{0, 0, 0};
};

}  // namespace ib
