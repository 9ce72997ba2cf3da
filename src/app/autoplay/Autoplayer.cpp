#include "app/autoplay/Autoplayer.h"

#include <cmath>
#include <cstdio>

#include "app/autoplay/NextPathCorner.h"
#include "combat/Weapon.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "player/Health.h"
#include "state/Preferences.h"

namespace ib {

namespace {
constexpr double kSettle = 0.5;      // [real s] a new screen's first moments
constexpr double kTapGap = 0.25;     // [real s] between taps on panels
constexpr float kShootRange = 14;    // [m] the gun is fired from closer than this
constexpr float kPunchReach = 1.6f;  // [m] the gorilla's fists reach this far
constexpr float kRageBelow = 50;     // health under which the gorilla rages
constexpr float kHideBelow = 30;     // health under which the hero hides from soldiers
constexpr double kRageRest = 10.5;   // [game s] the rage button stays dim this long after use
constexpr float kSoldierReach = 30;  // [m] soldiers farther than this are no threat
constexpr float kPointBlank = 3;     // [m] closer than this the gun's line can miss a robot
const Vec3 kChest(0, 1.2f, 0);

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}

// Whether the entity that owns `hit` is `target` or one of its parts.
bool HitIs(const RaycastHit& hit, const Entity& target) {
    for (const Entity* e = &hit.collider->entity(); e; e = e->parent())
        if (e == &target) return true;
    return false;
}
// Whether `hit` met an enemy still standing (a robot or a soldier, or a part of one; not a wreck).
bool HitsEnemy(const RaycastHit& hit) {
    for (const Entity* e = &hit.collider->entity(); e; e = e->parent())
        if (e->CompareTag("Enemy")) {
            Ref<Health> health = e->GetComponent<Health>();
            return health && !health->isDead;
        }
    return false;
}
}  // namespace

Autoplayer::Autoplayer(int level) : level_(level), levelButton_("/UI/Levels/Level" + std::to_string(level)) {
    corners_.reserve(64);
}

std::string Autoplayer::Summary() const {
    char line[160];
    if (!done_) {
        std::snprintf(line, sizeof line, "autoplay: level %d not finished (stopped after %.1f s of play)",
                      level_, started_ ? now_ - startTime_ : 0.0);
        return line;
    }
    std::snprintf(line, sizeof line,
                  "autoplay: level %d %s in %.1f s, health %.0f, stars %d (raged %d, took cover %d)", level_,
                  won_ ? "won" : "lost", endTime_ - startTime_, static_cast<double>(healthLeft_), stars_,
                  rages_, covers_);
    return line;
}

void Autoplayer::Finish(World& world, bool won) {
    done_ = true;
    won_ = won;
    endTime_ = now_;
    if (!started_) startTime_ = now_;
    healthLeft_ = eyes_.health();
    // The stars the level selection will show for this level.
    stars_ = won ? static_cast<int>(world.store().GetInt(Preferences::RatingKey(level_ - 1), 0)) : 0;
    hands_.LetGo(world);
}

bool Autoplayer::TapPart(World& world, const char* path) {
    Entity* e = eyes_.Shown(path);
    if (!e || uiWait_ > 0) return false;
    if (!hands_.Tap(world, *e)) return false;
    uiWait_ = kTapGap;
    return true;
}

void Autoplayer::BeforeFrame(World& world, double realDt) {
    hands_.BeginFrame(world);
    if (done_) return;
    now_ = world.clock().time;
    const std::string& scene = SceneManager::Of(world).activeScene();
    if (scene != scene_) {
        scene_ = scene;
        eyes_.Open(world);
        pilot_.Open(world, level_);
        hands_.LetGo(world);
        settle_ = kSettle;
        return;
    }
    // Menus that never lead into the level (a button that does nothing, a load that fails) end the run.
    if (!started_ && now_ > kGiveUpAfter) return Finish(world, false);
    settle_ -= realDt;
    uiWait_ -= realDt;
    if (settle_ > 0) return;
    if (scene == "GamePlay")
        Level(world);
    else
        Menus(world, scene);
}

void Autoplayer::Menus(World& world, const std::string& scene) {
    if (scene == "Entry") {
        TapPart(world, "/UI/TapArea");
    } else if (scene == "MainMenu") {
        if (!TapPart(world, "/UI/Consent/Panel/Yes")) TapPart(world, "/UI/Play");
    } else if (scene == "LevelSelect") {
        TapPart(world, levelButton_.c_str());
    }
}

void Autoplayer::Level(World& world) {
    if (eyes_.Shown("/UI/LevelComplete") || eyes_.Shown("/UI/FinalComplete")) return Finish(world, true);
    if (eyes_.Shown("/UI/LevelFailed")) return Finish(world, false);
    if (started_ && now_ - startTime_ > kGiveUpAfter) return Finish(world, false);
    // Panels first: whatever covers the controls is closed by its button, the one on top first (a
    // button under another panel does not take the tap).
    Entity* panelButtons[] = {eyes_.ShownChild("/UI/Tutorial"),
                              eyes_.Shown("/UI/LoadFailed/OK"),
                              eyes_.Shown("/UI/InstructionPanel/Close"),
                              eyes_.Shown("/UI/PausePanel/Resume"),
                              eyes_.Shown("/SkinSelection/Gorilla/Skin1"),
                              eyes_.Shown("/SkinSelection/Robot/Skin1")};
    bool panel = false;
    for (Entity* button : panelButtons) {
        if (!button) continue;
        panel = true;
        if (uiWait_ > 0 || !hands_.Tap(world, *button)) continue;
        uiWait_ = kTapGap;
        if (button == eyes_.Part("/UI/InstructionPanel/Close") && !started_) {
            started_ = true;
            startTime_ = now_;
        }
        break;
    }
    if (panel) {
        Stand(world);
        hands_.Hold(world, nullptr);
        return;
    }
    if (world.clock().timeScale <= 0) return;
    if (pilot_.active()) return pilot_.Drive(world, hands_);
    Entity* hero = eyes_.hero();
    if (!hero) {  // changing form: the controls are away
        Stand(world);
        hands_.Hold(world, nullptr);
        return;
    }
    Fight(world, *hero);
}

bool Autoplayer::FollowMessage(World& world, const std::string& message) {
    if (message.empty()) return false;
    if (message == lastMessage_ && now_ - lastMessageAt_ < 1.0) return false;  // give the last try a moment
    const bool gorilla = eyes_.gorilla();
    Entity* control = nullptr;
    bool hold = false;
    if (message.find("fist") != std::string::npos) {
        control = eyes_.Shown(gorilla ? "/UI/Controls/GorillaControls/Punch"
                                      : "/UI/Controls/RobotControls/Transform");
    } else if (message.find("gun") != std::string::npos) {
        control = eyes_.Shown(gorilla ? "/UI/Controls/GorillaControls/Transform"
                                      : "/UI/Controls/RobotControls/Gun");
        hold = !gorilla;
    } else if (message.find("change") != std::string::npos) {
        // "Back to the gorilla" asks it of the robot; the first change of form of the gorilla.
        const bool wantsGorilla = message.find("gorilla") != std::string::npos;
        if (wantsGorilla == gorilla) return false;  // the other change comes first: it shows later
        control = eyes_.Shown(gorilla ? "/UI/Controls/GorillaControls/Transform"
                                      : "/UI/Controls/RobotControls/Transform");
    }
    if (!control) return false;
    Stand(world);
    if (hold) {
        hands_.Hold(world, control);
    } else {
        hands_.Hold(world, nullptr);
        if (!hands_.Tap(world, *control)) return true;
    }
    lastMessage_ = message;
    lastMessageAt_ = now_;
    return true;
}

void Autoplayer::Fight(World& world, Entity& hero) {
    const Vec3 at = hero.transform().position();
    const bool gorilla = eyes_.gorilla();
    const float health = eyes_.health();
    const bool tutorial = eyes_.Shown("/UI/TutorialMessages") != nullptr;
    if (FollowMessage(world, eyes_.tutorialMessage())) return;
    if (gorilla && eyes_.Shown("/UI/Controls/GorillaControls/Rage") && health < kRageBelow &&
        hands_.Tap(world, *eyes_.Shown("/UI/Controls/GorillaControls/Rage"))) {
        rageReadyAt_ = now_ + kRageRest;
        ++rages_;
        return;
    }
    const std::vector<SeenEnemy>& enemies = eyes_.Enemies(world, at);
    const SeenEnemy* target = nullptr;
    const SeenEnemy* shooter = nullptr;  // the nearest soldier in sight
    for (const SeenEnemy& e : enemies) {
        if (!target && e.robot) target = &e;
        if (!shooter && !e.robot && glm::distance(e.position, at) < kSoldierReach &&
            BotEyes::InSight(at + kChest, *e.entity))
            shooter = &e;
    }
    if (!target && !enemies.empty()) target = &enemies.front();

    // The robot form shoots; the gorilla rages. A change of form takes a moment: not too often.
    const bool rageNow = health < kRageBelow && now_ >= rageReadyAt_;
    const bool wantRobot = target && !rageNow;
    if (!tutorial && now_ >= nextFormChange_ && wantRobot == gorilla) {
        const char* button =
            gorilla ? "/UI/Controls/GorillaControls/Transform" : "/UI/Controls/RobotControls/Transform";
        if (Entity* b = eyes_.Shown(button); b && hands_.Tap(world, *b)) {
            Stand(world);
            hands_.Hold(world, nullptr);
            nextFormChange_ = now_ + 2.0;
            return;
        }
    }
    if (!gorilla && !eyes_.Shown("/Player/Robot/Gun/Blaster"))
        if (Entity* swap = eyes_.Shown("/UI/Controls/RobotControls/Swap")) hands_.Tap(world, *swap);

    if (!target) {
        hands_.Hold(world, nullptr);
        if (Entity* ring = eyes_.NextRing(at))
            WalkTo(world, at, ring->transform().position(), 0.3f);
        else
            Stand(world);
        return;
    }
    // Hiding costs time: with the countdown nearly out, the hero fights on.
    const float countdown = eyes_.countdown();
    const bool hurry = countdown >= 0 && countdown < 30;
    if (shooter && !hurry && health < kHideBelow && now_ < rageReadyAt_ && TakeCover(world, hero, *shooter))
        return;
    coverUntil_ = -1;
    Engage(world, hero, *target, !gorilla);
}

void Autoplayer::Engage(World& world, Entity& hero, const SeenEnemy& target, bool robotForm) {
    const Vec3 at = hero.transform().position();
    const float distance = glm::length(Flat(target.position - at));
    if (!robotForm) {
        if (!WalkTo(world, at, target.position, kPunchReach * 0.8f) && distance > kPunchReach) return;
        Steer(world, target.position - at);  // keeps facing it
        if (now_ >= nextPunch_) {
            if (Entity* punch = eyes_.Shown("/UI/Controls/GorillaControls/Punch");
                punch && hands_.Tap(world, *punch))
                nextPunch_ = now_ + 0.3;
        }
        return;
    }
    Entity* gun = eyes_.Shown("/Player/Robot/Gun");
    Entity* trigger = eyes_.Shown("/UI/Controls/RobotControls/Gun");
    const bool seen = BotEyes::InSight(at + kChest, *target.entity);
    if (distance > kShootRange || !seen || !gun) {
        hands_.Hold(world, nullptr);
        // One out of sight (up on a ridge, a roof or a tier) is walked up to, not stopped short of.
        WalkTo(world, at, target.position, seen ? kShootRange * 0.7f : kPunchReach);
        return;
    }
    // Fire only when the shot's line meets an enemy: the sight is on it (with a target locked, the
    // gun shoots at it whatever way the hand holding it sways).
    const Vec3 muzzle = gun->transform().position();
    const Ref<Weapon> weapon = gun->GetComponent<Weapon>();
    const Vec3 aim = weapon ? weapon->AimDirection() : gun->transform().forward();
    RaycastHit hit;
    bool onTarget = false;
    if (Physics::Raycast(muzzle, aim, hit, kShootRange * 1.5f))
        onTarget = HitIs(hit, *target.entity) || HitsEnemy(hit);
    if (onTarget) {
        Stand(world);
    } else if (target.robot && distance < kPointBlank) {
        Steer(world, at - target.position);  // too close for the gun's line to meet it: step back
    } else if (target.robot) {
        // The sight turns it; closer where the line misses (a robot up a slope or a ledge).
        WalkTo(world, at, target.position, kPunchReach);
    } else if (std::fabs(target.position.y - at.y) > 1.0f) {
        WalkTo(world, at, target.position, kPunchReach);  // a soldier above or below: the path leads there
    } else {
        Steer(world, target.position - at);  // off a soldier: the robot faces where it walks
    }
    hands_.Hold(world, onTarget ? trigger : nullptr);
}

bool Autoplayer::TakeCover(World& world, Entity& hero, const SeenEnemy& shooter) {
    const Vec3 at = hero.transform().position();
    const Vec3 eye = shooter.position + kChest;
    auto hidden = [&](const Vec3& spot) {
        const Vec3 d = spot + kChest - eye;
        const float length = glm::length(d);
        RaycastHit hit;
        if (length < 1e-3f || !Physics::Raycast(eye, d / length, hit, length)) return false;
        return !HitIs(hit, *shooter.entity) && !HitIs(hit, hero) && hit.distance < length - 0.5f;
    };
    if (coverUntil_ < 0 || !hidden(coverPoint_)) {
        // Look around for the nearest place the soldier cannot see.
        NavMesh& nav = NavMesh::Of(world);
        bool found = false;
        float best = 0;
        for (float radius : {3.0f, 6.0f, 10.0f}) {
            for (int k = 0; k < 16; ++k) {
                const float a = static_cast<float>(k) * (Math::Pi * 2 / 16);
                Vec3 spot = at + Vec3(std::cos(a), 0, std::sin(a)) * radius;
                if (nav.loaded() && !nav.SamplePosition(spot, 1.0f, spot)) continue;
                if (!hidden(spot)) continue;
                const float d = glm::distance(spot, at);
                if (!found || d < best) {
                    found = true;
                    best = d;
                    coverPoint_ = spot;
                }
            }
            if (found) break;
        }
        if (!found) return false;
        coverUntil_ = rageReadyAt_;
        ++covers_;
    }
    hands_.Hold(world, nullptr);
    if (WalkTo(world, at, coverPoint_, 0.4f)) Stand(world);
    return true;
}

bool Autoplayer::WalkTo(World& world, const Vec3& from, const Vec3& to, float stop) {
    if (glm::length(Flat(to - from)) <= stop) {
        Stand(world);
        return true;
    }
    NavMesh& nav = NavMesh::Of(world);
    // A fresh path twice a second or when the goal moved: the corners of the walkable surface.
    if (now_ - pathAt_ > 0.5 || glm::distance(to, pathTo_) > 1.0f) {
        pathAt_ = now_;
        pathTo_ = to;
        if (!nav.loaded() || !nav.CalculatePath(from, to, corners_)) corners_.clear();
    }
    const Vec3 next = NextPathCorner(corners_, from, to);
    Vec3 direction = Flat(next - from);
    // Pushed against something and not getting on: step aside for a moment.
    if (glm::distance(from, stuckFrom_) > 0.5f) {
        stuckFrom_ = from;
        stuckSince_ = now_;
    } else if (now_ - stuckSince_ > 1.5) {
        sidestepUntil_ = now_ + 0.8;
        sidestepSign_ = -sidestepSign_;
        stuckSince_ = now_;
    }
    if (now_ < sidestepUntil_) direction = glm::cross(direction, Vec3(0, sidestepSign_, 0));
    Steer(world, direction);
    return false;
}

void Autoplayer::Stand(World& world) {
    hands_.Steer(world, nullptr, Vec2(0, 0));
}

void Autoplayer::Steer(World& world, const Vec3& direction) {
    Ref<Camera> camera = Camera::main();
    Entity* stick = eyes_.Shown("/UI/Controls/Joystick");
    if (!camera || !stick || glm::length(Flat(direction)) < 1e-4f) {
        Stand(world);
        return;
    }
    // The hero walks along stick.x * the camera's right + stick.y * its up laid flat: solve for the stick.
    const Vec3 r = camera->transform().right();
    const Vec3 f = camera->transform().up();
    const float det = r.x * f.z - f.x * r.z;
    if (std::fabs(det) < 1e-5f) return;
    Vec2 stickValue((direction.x * f.z - f.x * direction.z) / det,
                    (r.x * direction.z - direction.x * r.z) / det);
    const float length = glm::length(stickValue);
    if (length < 1e-5f) return;
    hands_.Steer(world, stick, stickValue / length);
}

}  // namespace ib
