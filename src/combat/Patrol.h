#pragma once
// The brain of a foot enemy. It walks a loop of waypoints on the nav mesh; a hero that comes near is
// chased, and once close enough attacked (a ranged enemy fires its GunScript, a melee one only
// switches its animation); a hero that gets away is given up and the loop resumed. Distances are
// straight 3D lines to the hero's current form (LevelManager::PlayerMain). Cover hides the hero:
// a chase starts, and a ranged enemy fires, only while nothing solid and static stands between its
// eyes and the hero. No more than ChaseTickets::kCapacity enemies chase or attack at once; the
// others keep patrolling until a place is free.
//
// It dies either when its Health runs out (Die, the IKillable side) or when "Weapon" triggers have
// used up its own hit points (OnHit). A death that belongs to the level lowers the level's
// objectives and asks the level for a result; either death counts once.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "player/IKillable.h"

namespace ib {

class Animator;
class NavAgent;

class Patrol : public Behaviour, public IKillable {
public:
    enum class State : int32_t { Idle = 0, walk = 1, Run = 2, Attack = 3, Die = 4, Chase = 5, Retrieve = 6 };
    enum class EnemyType : int32_t { Melee = 0, Range = 1 };

    /// Waypoints, visited in order and then from the first again.
    std::vector<Ref<Entity>> points;
    /// Index of the waypoint to head for next.
    int destPoint = 0;
    /// While patrolling, a hero closer than this starts a chase [metres].
    float StartChaseDistance = 0;
    /// While chasing, a hero farther than this is given up [metres].
    float LoseDistance = 0;
    /// Attack distance; also the agent's stopping distance while chasing [metres].
    float AttackRange = 0;
    /// Hit points of "Weapon" trigger hits only (100 a hit); a negative value is immune to them.
    int health = 100;
    /// Colour of the route in the editor drawing.
    Color RayColor = Color::White();
    /// Extra margin over the stopping distance for turning a chase into an attack [metres].
    float graceDistance = 0;
    EnemyType enemytype = EnemyType::Melee;
    State AIState = State::Idle;
    /// Keeps the agent's scene speed for the first patrol leg.
    bool overridespeed = false;
    /// Its death does not count toward the level's objectives.
    bool nonLevel = false;
    /// A scene label; nothing reads it.
    int debugID = 0;

    // State, not scene values.
    /// Found on the enemy's entity when it starts.
    Ref<NavAgent> agent;
    Ref<Animator> anim;
    /// Dead (either way): no more thinking, and no further hit or death counts.
    bool isDead = false;

    /// Sends the agent to the current waypoint and moves the index on.
    void GotoNextPoint();
    /// The movement step of the current state, at the end of every physics step.
    void FindState();
    /// Runs at the hero: the running animation, the hero's position as destination.
    void Chase();
    /// The same as GotoNextPoint.
    void Retrieve();
    /// A melee attack needs nothing of its own beyond the animation.
    void MeleeAttacks();
    /// Faces the hero and fires the gun (its own cooldown decides whether a shot leaves).
    void RangeAttacks();
    /// One "Weapon" hit of 100 points; at zero or below, the weapon-hit death.
    void OnHit();
    /// The Health death.
    void Die() override;
    /// Deactivates the enemy's entity; run 2 s after Die.
    void Kill();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Collider& other) override;
    /// The route: a line to each waypoint from the one before and a sphere around it.
    void OnDrawGizmos(Gizmos& gizmos) override;

private:
    // The death state to play for a hero at `hero` (null: unknown).
    const char* DeathFrom(const Entity* hero) const;
    /// Whether the line from its eyes to the hero's chest is clear of static colliders.
    bool SeesHero(const Entity& hero);
    void StartChase();
    void StartAttack();
    void ResumeChase();
    void GiveUpChase();
    void CountTowardObjectives();

    std::vector<RaycastHit> sightHits_ = Physics::HitList();  // kept between looks: no allocation once warm
};

}  // namespace ib
