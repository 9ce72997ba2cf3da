/*
 * Reads the scene the way a player sees the screen and answers the autoplayer's questions about
 * it. Open looks entities up by path once per scene and keeps the references; the later queries go
 * through Part or Shown, so a path that is not in the cache reads as not there. Open therefore has
 * to run again after each scene change, before anything else is asked. Enemies come from the
 * minimap's icons, and sight is tested with a physics ray.
 */
#include "app/autoplay/BotEyes.h"

#include <algorithm>
#include <cstdlib>

#include "combat/AIRobotCharacter.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/packages/minimap/MinimapSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Health.h"
#include "tutorial/TutorialSportTriggers.h"

namespace ib {

namespace {
// The parts of the level screen a player looks at.
const char* const kParts[] = {
    "/Player/Gorilla",
    "/Player/Robot",
    "/UI/Hud/HealthBar",
    "/UI/Hud/Timer",
    "/UI/Hud/Timer/TimerText",
    "/UI/TutorialMessages",
    "/UI/Tutorial",
    "/Tutorial",
    "/UI/Controls/Joystick",
    "/UI/Controls/GorillaControls",
    "/UI/Controls/GorillaControls/Punch",
    "/UI/Controls/GorillaControls/Transform",
    "/UI/Controls/GorillaControls/Rage",
    "/UI/Controls/RobotControls",
    "/UI/Controls/RobotControls/Gun",
    "/UI/Controls/RobotControls/Transform",
    "/UI/Controls/RobotControls/Swap",
    "/Player/Robot/Gun",
    "/Player/Robot/Gun/Blaster",
    "/UI/InstructionPanel/Close",
    "/UI/PausePanel/Resume",
    "/UI/LevelComplete",
    "/UI/FinalComplete",
    "/UI/LevelFailed",
    "/UI/LoadFailed/OK",
    "/SkinSelection/Gorilla/Skin1",
    "/SkinSelection/Robot/Skin1",
    "/UI/TapArea",
    "/UI/Consent/Panel/Yes",
    "/UI/Play",
};
}  // namespace

void BotEyes::Open(World& world) {
    parts_.clear();
    for (const char* path : kParts) parts_.push_back({path, world.Find(path)});
    // Stops at the first gap: with Level1 to Level3 and Level5 in the scene, Level5 is not cached
    // and its button can't be found.
    for (int level = 1; level <= 99; ++level) {
        std::string path = "/UI/Levels/Level" + std::to_string(level);
        Ref<Entity> e = world.Find(path);
        if (!e) break;
        parts_.push_back({path, e});
    }
    // Inactive rings are kept too, since NextRing checks activity at each call.
    rings_.clear();
    if (Entity* tutorial = Part("/Tutorial"))
        for (size_t i = 0; i < tutorial->childCount(); ++i)
            if (tutorial->child(i).GetComponent<TutorialSportTriggers>())
                rings_.emplace_back(tutorial->child(i));
    enemies_.clear();
}

Entity* BotEyes::Part(std::string_view path) const {
    for (const CachedPart& p : parts_)
        if (p.path == path) return p.entity.Get();
    return nullptr;
}

Entity* BotEyes::Shown(std::string_view path) const {
    Entity* e = Part(path);
    return e && e->activeInHierarchy() ? e : nullptr;
}

Entity* BotEyes::ShownChild(std::string_view path) const {
    Entity* parent = Shown(path);
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i).activeInHierarchy()) return &parent->child(i);
    return nullptr;
}

// A form counts only while its controls are shown as well, so this is null during a change of
// form, and the caller must handle that.
Entity* BotEyes::hero() const {
    if (Entity* g = Shown("/Player/Gorilla"); g && Shown("/UI/Controls/GorillaControls")) return g;
    if (Entity* r = Shown("/Player/Robot"); r && Shown("/UI/Controls/RobotControls")) return r;
    return nullptr;
}

bool BotEyes::gorilla() const {
    return Shown("/Player/Gorilla") && Shown("/UI/Controls/GorillaControls");
}

// Not the opposite of gorilla(): both are false while neither form has its controls.
bool BotEyes::robot() const {
    return Shown("/Player/Robot") && Shown("/UI/Controls/RobotControls");
}

// Uses Part, not Shown, so a hidden bar still gives its value; without a bar or slider the health
// reads 0.
float BotEyes::health() const {
    Entity* bar = Part("/UI/Hud/HealthBar");
    Ref<Slider> s = bar ? bar->GetComponent<Slider>() : Ref<Slider>();
    return s ? s->value : 0.0f;
}

// The result is the member list, refilled by the next call and sorted nearest first, so a caller's
// first match is also the closest one.
const std::vector<SeenEnemy>& BotEyes::Enemies(World& world, const Vec3& from) {
    enemies_.clear();
    for (const Ref<MapIcon>& icon : MinimapSystem::Of(world).icons()) {
        const MapIcon* i = icon.Get();
        if (!i || i->removing()) continue;
        Entity& e = i->entity();
        if (e.CompareTag("Player") || !e.activeInHierarchy()) continue;
        Ref<Health> h = e.GetComponent<Health>();
        if (!h || h->isDead) continue;  // fallen: the map drops it a moment later
        const Vec3 p = e.transform().position();
        enemies_.push_back({Ref<Entity>(e), p, bool(e.GetComponent<AIRobotCharacter>()),
                            glm::distance(p, from), enemies_.size()});
    }
    // In place (a stable sort would take a buffer each frame).
    std::sort(enemies_.begin(), enemies_.end(), [](const SeenEnemy& a, const SeenEnemy& b) {
        // Equal distances fall back to the icons' order, which keeps the choice of target
        // repeatable.
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    return enemies_;
}

bool BotEyes::InSight(const Vec3& from, const Entity& target) {
    // Aims 1 m above the target's origin rather than at the ground it stands on.
    const Vec3 to = target.transform().position() + Vec3(0, 1, 0);
    const Vec3 d = to - from;
    const float length = glm::length(d);
    // Also keeps the division below from dividing by zero.
    if (length < 1e-3f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(from, d / length, hit, length + 0.5f)) return true;
    for (const Entity* e = &hit.collider->entity(); e; e = e->parent())
        if (e == &target) return true;
    // Something else was hit, which blocks the view only when clearly in front: with the point 10
    // m away, a hit at 9.8 m still counts as seen, one at 9.5 m does not.
    return hit.distance >= length - 0.3f;
}

// Seconds left, "02:05" giving 2 * 60 + 5 = 125, or -1 when no timer is shown or its text has no
// colon.
float BotEyes::countdown() const {
    Entity* text = Shown("/UI/Hud/Timer/TimerText");
    Ref<Text> t = text ? text->GetComponent<Text>() : Ref<Text>();
    if (!t) return -1;
    const std::string& s = t->text;  // "MM:SS"
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return -1;
    return static_cast<float>(std::atoi(s.substr(0, colon).c_str()) * 60 + std::atoi(s.c_str() + colon + 1));
}

const std::string& BotEyes::tutorialMessage() const {
    // Static, so the returned reference stays valid when there is no message.
    static const std::string kNone;
    Entity* layer = Shown("/UI/TutorialMessages");
    if (!layer) return kNone;
    for (size_t i = 0; i < layer->childCount(); ++i) {
        Entity& c = layer->child(i);
        if (!c.activeInHierarchy()) continue;
        if (Ref<Text> t = c.GetComponent<Text>()) return t->text;
    }
    return kNone;
}

// Nearest active ring in a straight line, not along the walkable path; null when none is left.
Entity* BotEyes::NextRing(const Vec3& from) const {
    Entity* best = nullptr;
    float bestDistance = 0;
    for (const Ref<Entity>& r : rings_) {
        Entity* e = r.Get();
        if (!e || !e->activeInHierarchy()) continue;
        const float d = glm::distance(e->transform().position(), from);
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace ib
