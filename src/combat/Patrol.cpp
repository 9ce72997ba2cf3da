#include "combat/Patrol.h"

#include "combat/ChaseTickets.h"
#include "combat/GunScript.h"
#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "player/Character.h"
#include "player/Health.h"
#include "state/SoundManager.h"

namespace ib {

namespace {
constexpr float kPatrolSpeed = 2.5f;  // [m/s]
constexpr float kChaseSpeed = 5.0f;
constexpr float kArrivedDistance = 0.5f;  // a waypoint this close counts as reached [metres]
constexpr float kAttackDrag = 5.0f;       // holds the body still while it attacks
constexpr float kMovingDrag = 0.05f;
constexpr int kWeaponHitDamage = 100;
constexpr float kWaypointRadius = 0.5f;
constexpr float kEyeHeight = 1.6f;    // above the enemy's feet [metres]
constexpr float kChestHeight = 1.0f;  // above the hero's feet
// Within this distance of the hero the crowd steers the enemy around others with care; farther
// away, where a player cannot tell, not at all: the crowd only pushes touching soldiers apart, which
// keeps a large, dense horde's far patrollers cheap [metres].
constexpr float kCarefulSteeringDistance = 30.0f;
}  // namespace

void Patrol::OnStart() {
    agent = GetComponent<NavAgent>();
    anim = GetComponent<Animator>();
    ChaseTickets::Of(world());  // made now, not by the first chase in the middle of the fight
    agent->autoBraking = false;
    if (!overridespeed) agent->speed = kPatrolSpeed;
}

void Patrol::OnPhysicsStep() {
    if (isDead) return;
    Entity* hero = LevelManager::Instance().PlayerMain.Get();
    if (!hero) return;
    const float d = glm::distance(transform().position(), hero->transform().position());
    if (NavAgent* navigation = agent.Get())
        navigation->avoidance =
            d < kCarefulSteeringDistance ? NavAgent::Avoidance::Medium : NavAgent::Avoidance::None;

    if (AIState == State::Idle) {
        AIState = State::Run;
        FindState();
        return;
    }
    // Each check sees the state the one before left, so a chase may turn into an attack at once.
    if (AIState == State::Run && d < StartChaseDistance) {
        ChaseTickets& tickets = ChaseTickets::Of(world());
        if (tickets.HasRoomFor(*this) && SeesHero(*hero) && tickets.Take(*this)) StartChase();
    }
    if (AIState == State::Chase) {
        if (d > LoseDistance) {
            GiveUpChase();
            FindState();
            return;
        }
        if (d < agent->stoppingDistance + graceDistance && !Character::Instance()->myHealth->isDead)
            StartAttack();
    }
    if (AIState == State::Attack) {
        if (d < AttackRange) {
            if (enemytype == EnemyType::Range && anim->IsName("Shoot", 0) && SeesHero(*hero)) RangeAttacks();
        } else if (d > AttackRange + 1) {
            ResumeChase();
        }
    }
    FindState();
}

bool Patrol::SeesHero(const Entity& hero) {
    const Vec3 eye = transform().position() + Vec3(0, kEyeHeight, 0);
    const Vec3 chest = hero.transform().position() + Vec3(0, kChestHeight, 0);
    const Vec3 line = chest - eye;
    const float length = glm::length(line);
    if (length < 1e-3f) return true;
    Physics::RaycastAll(eye, line / length, sightHits_, length);
    for (const RaycastHit& hit : sightHits_) {
        const Entity& struck = hit.collider->entity();
        if (struck.IsChildOf(entity())) continue;  // its own body
        if (struck.IsChildOf(hero)) return true;
        if (hit.rigidbody) continue;  // a body that moves (another enemy) is no cover
        return false;
    }
    return true;
}

void Patrol::StartChase() {
    AIState = State::Chase;
    agent->stoppingDistance = AttackRange;
    agent->speed = kChaseSpeed;
}

void Patrol::GiveUpChase() {
    agent->stoppingDistance = 0;
    GotoNextPoint();
    AIState = State::Run;  // back to the waypoints still running, until the next one is reached
}

void Patrol::StartAttack() {
    AIState = State::Attack;
    anim->SetBool("Shoot", true);
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>()) body->drag = kAttackDrag;
    anim->SetBool("Run", false);
    Log::Info("Heyyyyyaaaahhhhhhh");
}

void Patrol::ResumeChase() {
    AIState = State::Chase;
    anim->SetBool("Shoot", false);
    anim->SetBool("Run", true);
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>()) body->drag = kMovingDrag;
    Chase();
}

void Patrol::FindState() {
    switch (AIState) {
        case State::Retrieve:
            GotoNextPoint();
            break;
        case State::Chase:
            Chase();
            break;
        case State::Run:
            // An agent without a destination reads 0 left: the first leg starts at once.
            if (!agent->pathPending() && agent->remainingDistance() < kArrivedDistance) {
                agent->speed = kPatrolSpeed;
                anim->SetBool("Walk", true);
                anim->SetBool("Run", false);
                GotoNextPoint();
            }
            break;
        default:
            break;
    }
}

void Patrol::GotoNextPoint() {
    if (points.empty()) return;
    agent->SetDestination(points.at(static_cast<size_t>(destPoint))->transform().position());
    destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

void Patrol::Retrieve() {
    GotoNextPoint();
}

void Patrol::Chase() {
    anim->SetBool("Walk", false);
    anim->SetBool("Run", true);
    if (Entity* hero = LevelManager::Instance().PlayerMain.Get())
        agent->SetDestination(hero->transform().position());
}

void Patrol::MeleeAttacks() {}

void Patrol::RangeAttacks() {
    Entity* hero = LevelManager::Instance().PlayerMain.Get();
    if (!hero) return;
    transform().LookAt(hero->transform().position());
    if (Ref<GunScript> gun = GetComponent<GunScript>()) gun->Shoot();
}

void Patrol::OnTriggerEnter(Collider& other) {
    // A dead enemy (either death) takes no more hits, so it never counts twice.
    if (isDead) return;
    Entity& striker = other.entity();
    if (!striker.CompareTag("Weapon")) return;
    // Enemies' own weapons hang under an "Enemy" parent; a parentless weapon is the hero's.
    if (Entity* holder = striker.parent(); holder && holder->CompareTag("Enemy")) return;
    if (health >= 0) OnHit();
}

void Patrol::OnHit() {
    health -= kWeaponHitDamage;
    if (health > 0) {
        // A punch it survives still shows: the soldier flinches.
        if (Animator* a = anim.Get(); a && a->HasParameter("Hit")) a->SetTrigger("Hit");
        return;
    }
    if (Ref<GunScript> gun = GetComponent<GunScript>()) world().Destroy(*gun);
    anim->Play("Death");  // the blow knocks it backwards
    // A scene without the death sound still loses its enemy.
    if (Ref<Entity> sound = world().Find("DeathSound"))
        if (Ref<AudioSource> source = sound->GetComponent<AudioSource>()) source->Play();
    if (!nonLevel) CountTowardObjectives();
    Log::Error("hideeee");
    world().Destroy(entity(), 5);
    isDead = true;
    // The agent keeps its last destination: only the brain goes.
    world().Destroy(*this);
}

void Patrol::Die() {
    if (isDead) return;
    // Set first: the behaviour is only disabled below, and trigger entries still reach it until
    // Kill() hides the enemy; a weapon hit in that time must not count the enemy again.
    isDead = true;
    Log::Info("Died");
    Character::Instance()->enemyHealthSlider->entity().SetActive(false);
    SoundManager& sounds = *SoundManager::Instance();
    sounds.PlayEffect(*sounds.targetNutralized);
    if (Ref<MapIcon> icon = GetComponent<MapIcon>()) icon->Remove();
    if (!nonLevel) CountTowardObjectives();
    anim->CrossFade(DeathFrom(LevelManager::Instance().PlayerMain.Get()), 0);
    if (NavAgent* navigation = agent.Get()) world().Destroy(*navigation);
    SetEnabled(false);
    if (Ref<GunScript> gun = GetComponent<GunScript>()) gun->SetEnabled(false);
    Schedule("Kill", 2);
}

const char* Patrol::DeathFrom(const Entity* hero) const {
    // Struck from behind, the soldier pitches forwards onto its face; from the front it falls back.
    if (!hero || !anim->HasState("DeathForward")) return "Death";
    const Vec3 toHero = hero->transform().position() - transform().position();
    return glm::dot(toHero, transform().forward()) < 0 ? "DeathForward" : "Death";
}

void Patrol::Kill() {
    entity().SetActive(false);
}

void Patrol::CountTowardObjectives() {
    LevelManager::Instance().CompleteObjective();
}

void Patrol::OnDrawGizmos(Gizmos& gizmos) {
    gizmos.SetColor(RayColor);
    // The route is not closed back to the first waypoint, and that one gets no sphere.
    for (size_t i = 1; i < points.size(); ++i) {
        const Entity* from = points[i - 1].Get();
        const Entity* to = points[i].Get();
        if (!from || !to) continue;  // a waypoint still to be set in the scene
        gizmos.DrawLine(from->transform().position(), to->transform().position());
        gizmos.DrawWireSphere(to->transform().position(), kWaypointRadius);
    }
}

namespace {
const bool reflected = [] {
    ReflectEnum<Patrol::State>({{"Idle", Patrol::State::Idle},
                                {"walk", Patrol::State::walk},
                                {"Run", Patrol::State::Run},
                                {"Attack", Patrol::State::Attack},
                                {"Die", Patrol::State::Die},
                                {"Chase", Patrol::State::Chase},
                                {"Retrieve", Patrol::State::Retrieve}});
    ReflectEnum<Patrol::EnemyType>(
        {{"Melee", Patrol::EnemyType::Melee}, {"Range", Patrol::EnemyType::Range}});
    Reflect<Patrol>()
        .Field("points", &Patrol::points)
        .Field("destPoint", &Patrol::destPoint)
        .Field("StartChaseDistance", &Patrol::StartChaseDistance)
        .Field("LoseDistance", &Patrol::LoseDistance)
        .Field("AttackRange", &Patrol::AttackRange)
        .Field("health", &Patrol::health)
        .Field("RayColor", &Patrol::RayColor)
        .Field("graceDistance", &Patrol::graceDistance)
        .Field("enemytype", &Patrol::enemytype)
        .Field("AIState", &Patrol::AIState)
        .Field("overridespeed", &Patrol::overridespeed)
        .Field("nonLevel", &Patrol::nonLevel)
        .Field("debugID", &Patrol::debugID)
        .Call("GotoNextPoint", &Patrol::GotoNextPoint)
        .Call("FindState", &Patrol::FindState)
        .Call("Chase", &Patrol::Chase)
        .Call("Retrieve", &Patrol::Retrieve)
        .Call("MeleeAttacks", &Patrol::MeleeAttacks)
        .Call("RangeAttacks", &Patrol::RangeAttacks)
        .Call("OnHit", &Patrol::OnHit)
        .Call("Die", &Patrol::Die)
        .Call("Kill", &Patrol::Kill);
    return true;
}();
}  // namespace

}  // namespace ib
