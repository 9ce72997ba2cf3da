#pragma once
// A robot enemy. The hero's auto-aim gathers these, and it takes melee blows: a striking hit box
// entering its trigger costs 5 health, shows the rest on the enemy health bar, knocks the robot back
// along the hero's facing and plays the punch sound.
//
// With a chase distance above zero it also fights back: a hero that comes that near is chased
// (along the walkable surface when the scene has one, else straight at it), and once within
// striking range the robot stops, shows its wind-up tell (a child named "WindUp") for `windUp`
// seconds, and then strikes: a hero still within reach and in front of it takes `strikeDamage`.
// Stepping away during the wind-up avoids the blow. A robot whose health ran out, a dead hero or a
// decided level ends the fight. With a chase distance of zero it stands its ground (the training
// robots).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Animator;
class Health;
class Rigidbody;

class AIRobotCharacter : public Behaviour {
public:
    enum class Mode { Stand, Chase, WindUp, Recover };

    /// A hero nearer than this is chased [metres]; 0 stands its ground.
    float chaseDistance = 0;
    /// Chasing pace [m/s].
    float speed = 2.5f;
    /// Distance at which it stops to strike, measured between the two bodies' origins [metres].
    float strikeRange = 1.9f;
    /// How long the tell shows before the blow lands [seconds].
    float windUp = 0.8f;
    /// Health the hero loses to a blow that lands.
    float strikeDamage = 6;
    /// Pause after a blow before it chases again [seconds].
    float strikeCooldown = 1.4f;

    /// What it is doing now.
    Mode mode() const { return mode_; }

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Steer(const Vec3& from, const Vec3& hero, float dt);
    void Strike(const Vec3& from, const Vec3& hero);
    void Face(const Vec3& from, const Vec3& toward);
    void Halt();
    void ShowTell(bool shown);

    Mode mode_ = Mode::Stand;
    float timer_ = 0;    // [seconds] left in the wind-up or the recovery
    float repath_ = 0;   // [seconds] until the path to the hero is asked for again
    size_t corner_ = 1;  // the path corner it heads for
    std::vector<Vec3> path_;
    Ref<Rigidbody> body_;
    Ref<Health> health_;
    Ref<Animator> anim_;
    Ref<Entity> tell_;
};

}  // namespace ib
