/*
 * Runs a melee enemy as a small state machine on the physics step: it stands until the hero comes
 * near, chases along a nav mesh path, stops to show a warning, strikes once, recovers and chases
 * again. Distances are measured on the ground plane, so height doesn't count. The wind-up and the
 * recovery share one timer, and each sets it on entry. Blows the robot receives arrive through the
 * trigger callback, apart from the state machine.
 */
#include "combat/AIRobotCharacter.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/thirdperson/MeleeHitBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "player/Character.h"
#include "player/Health.h"
#include "player/IDamageable.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"

namespace ib {

namespace {
constexpr float kRepathSeconds = 0.5f;  // a path to a moving hero goes stale quickly
constexpr float kCornerReached = 0.6f;  // [metres, horizontal]
// Letting go farther out than the chase begins keeps the robot from flickering between the two at
// the edge: with a chase distance of 10 it starts below 10 and gives up beyond 15.
constexpr float kGiveUpFactor = 1.5f;   // a hero this many chase distances away is let go
constexpr float kReachSlack = 0.6f;     // a blow still lands this much beyond the striking range
constexpr float kFrontCos = 0.3f;       // and only on a hero in front (within about 70 degrees)
constexpr float kClimbSpeed = 3.0f;     // the most it rises along a ramp's path [m/s]

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

void AIRobotCharacter::OnStart() {
    body_ = GetComponent<Rigidbody>();
    health_ = GetComponent<Health>();
    anim_ = GetComponent<Animator>();
    tell_ = entity().FindChild("WindUp");
    path_.reserve(16);
    ShowTell(false);
}

void AIRobotCharacter::OnPhysicsStep() {
    // Written as a negation so that NaN stops here along with zero and negative values. Such a
    // robot never moves or strikes, but can still be hit.
    if (!(chaseDistance > 0)) return;
    const LevelManager& level = LevelManager::Instance();
    Entity* hero = level.PlayerMain.Get();
    const Ref<Character> hub = Character::Instance();
    const bool over = GameManager::Instance().GameStatus == "Loose" || level.Objectives <= 0;
    const bool down = health_ && health_->isDead;
    if (!hero || !hub || hub->IsDead() || over || down) {
        // Halting only on the way out of another mode leaves the body to physics while the robot
        // stands, instead of zeroing its velocity on each step.
        if (mode_ != Mode::Stand) Halt();
        return;
    }
    const float dt = Time::FixedDelta();
    const Vec3 from = transform().position();
    const Vec3 at = hero->transform().position();
    const float d = glm::length(Flat(at - from));
    switch (mode_) {
        case Mode::Stand:
            if (d < chaseDistance) {
                mode_ = Mode::Chase;
                // A spent repath timer makes the first Steer call compute a fresh path instead of
                // following one left from an earlier chase.
                repath_ = 0;
            }
            break;
        case Mode::Chase:
            if (d > chaseDistance * kGiveUpFactor) {
                Halt();
            } else if (d <= strikeRange) {
                mode_ = Mode::WindUp;
                timer_ = windUp;
                // Only the horizontal motion stops; the vertical speed is kept so that a falling
                // robot goes on falling.
                if (body_) body_->SetVelocity({0, body_->velocity().y, 0});
                if (anim_) anim_->SetFloat("Speed", 0);
                ShowTell(true);
            } else {
                Steer(from, at, dt);
            }
            break;
        case Mode::WindUp:
            // Distance isn't checked during the wind-up: once begun, it runs to its end while the
            // robot keeps turning to the hero, and Strike decides whether the blow lands.
            Face(from, at);
            timer_ -= dt;
            if (timer_ <= 0) Strike(from, at);
            break;
        case Mode::Recover:
            timer_ -= dt;
            if (timer_ <= 0) {
                mode_ = Mode::Chase;
                repath_ = 0;
            }
            break;
    }
}

void AIRobotCharacter::Steer(const Vec3& from, const Vec3& hero, float dt) {
    repath_ -= dt;
    if (repath_ <= 0) {
        repath_ = kRepathSeconds;
        // Corner 0 is the path's start, where the robot already stands.
        corner_ = 1;
        NavMesh& nav = NavMesh::Of(world());
        if (!nav.loaded() || !nav.CalculatePath(from, hero, path_) || path_.size() < 2) {
            // An empty path makes the target below the hero's own position, so without a usable
            // path the robot walks straight at the hero until the next try.
            path_.clear();
        }
    }
    while (corner_ < path_.size() && glm::length(Flat(path_[corner_] - from)) < kCornerReached) ++corner_;
    const Vec3 target = corner_ < path_.size() ? path_[corner_] : hero;
    Vec3 way = Flat(target - from);
    const float len = glm::length(way);
    // Too close for a direction; dividing by this length would give a meaningless or infinite
    // heading.
    if (len < 1e-3f) return;
    way /= len;
    Face(from, from + way);
    if (!body_) return;
    // Up a ramp the path's corner lies higher: rise toward it rather than push into the slope.
    float vy = body_->velocity().y;
    if (corner_ < path_.size()) {
        const float rise = target.y - from.y;
        // At speed 4, a corner 1 m higher and 2 m away asks for 2 m/s upward; one 3 m higher would
        // ask for 6 and gets 3. A body already rising faster keeps its speed, and rises of up to
        // 0.2 m are left to physics.
        if (rise > 0.2f) vy = std::fmax(vy, std::fmin(kClimbSpeed, rise / len * speed));
    }
    body_->SetVelocity(way * speed + Vec3(0, vy, 0));
    if (anim_) anim_->SetFloat("Speed", speed);
}

void AIRobotCharacter::Strike(const Vec3& from, const Vec3& hero) {
    ShowTell(false);
    mode_ = Mode::Recover;
    // The cooldown and the animation start before the hit is judged, so a miss costs the robot as
    // much time as a hit.
    timer_ = strikeCooldown;
    if (anim_) anim_->SetTrigger("Shoot");
    const Vec3 to = Flat(hero - from);
    const float d = glm::length(to);
    // A hero on the very same spot counts as in front, which also avoids dividing by zero.
    const bool inFront = d < 1e-3f || glm::dot(to / d, Flat(transform().forward())) > kFrontCos;
    if (d > strikeRange + kReachSlack || !inFront) return;  // the hero stepped away in time
    if (Ref<Character> hub = Character::Instance(); hub && hub->myHealth)
        hub->myHealth->TakeDamage(strikeDamage);
    if (SoundManager* sounds = SoundManager::Instance().Get(); sounds && sounds->punchSound)
        sounds->punchSound->Play();
}

void AIRobotCharacter::Face(const Vec3& from, const Vec3& toward) {
    const Vec3 dir = Flat(toward - from);
    if (glm::length(dir) < 1e-3f || !body_) return;
    body_->MoveRotation(Math::LookRotation(glm::normalize(dir)));
}

void AIRobotCharacter::Halt() {
    mode_ = Mode::Stand;
    ShowTell(false);
    if (body_) body_->SetVelocity({0, body_->velocity().y, 0});
    if (anim_) anim_->SetFloat("Speed", 0);
}

void AIRobotCharacter::ShowTell(bool shown) {
    if (Entity* tell = tell_.Get()) tell->SetActive(shown);
}

void AIRobotCharacter::OnTriggerEnter(Collider& other) {
    if (!other.entity().GetComponent<MeleeHitBox>()) return;
    Ref<IDamageable> damageable = entity().GetComponentInParent<IDamageable>();
    if (!damageable) return;
    damageable->TakeDamage(5);
    Character& hub = *Character::Instance();
    // Read after the damage, so the shared enemy bar shows what is left to the enemy hit last.
    hub.enemyHealthSlider->SetValue(damageable->CurrentHealth());
    // The push follows the hero's facing, not the line between the two bodies.
    entity().RequireComponent<Rigidbody>().AddForce(hub.currentController->transform().forward() * 2.0f,
                                                    ForceMode::Impulse);
    SoundManager::Instance()->punchSound->Play();
}

namespace {
// Initialising this constant runs the registration as a side effect during static initialisation;
// its value is not needed.
const bool reflected = [] {
    Reflect<AIRobotCharacter>()
        .Field("chaseDistance", &AIRobotCharacter::chaseDistance)
        .Field("speed", &AIRobotCharacter::speed)
        .Field("strikeRange", &AIRobotCharacter::strikeRange)
        .Field("windUp", &AIRobotCharacter::windUp)
        .Field("strikeDamage", &AIRobotCharacter::strikeDamage)
        .Field("strikeCooldown", &AIRobotCharacter::strikeCooldown);
    return true;
}();
}  // namespace

}  // namespace ib
