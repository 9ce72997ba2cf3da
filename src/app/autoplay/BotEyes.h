#pragma once
// What the autoplayer sees of a level, as a player would: the hero on screen and its health bar, the
// enemies the minimap marks (and whether one is in plain sight), the countdown, which panel, card or
// tutorial message is up and which buttons are lit. It looks the screen's parts up once per scene and
// keeps them by Ref, so a frame's look costs no scene search.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ib {

class Entity;
class World;

/// One enemy the minimap shows.
struct SeenEnemy {
    Ref<Entity> entity;
    Vec3 position{0, 0, 0};
    bool robot = false;  // a robot (it stands and takes blows) rather than a soldier (it shoots back)
    float distance = 0;  // [m] from where the hero stands
    size_t order = 0;    // its place on the map's list: equal distances keep it
};

class BotEyes {
public:
    /// Looks up the level screen's parts; call after each scene change.
    void Open(World& world);

    /// The hero's form on screen (the gorilla or the robot), or null while it changes form.
    Entity* hero() const;
    bool gorilla() const;
    bool robot() const;
    /// The health bar's value [0, 100].
    float health() const;
    /// The enemies on the minimap that are still standing, nearest first from `from`.
    const std::vector<SeenEnemy>& Enemies(World& world, const Vec3& from);
    /// Whether a straight line from `from` reaches `target` (or something of it) without hitting
    /// anything else first.
    static bool InSight(const Vec3& from, const Entity& target);
    /// Seconds left on the countdown, or a negative number when the level has none.
    float countdown() const;
    /// The active tutorial message's text, or empty.
    const std::string& tutorialMessage() const;
    /// The nearest tutorial ring still lit (the next place the training sends the hero), or null.
    Entity* NextRing(const Vec3& from) const;

    /// A shown entity by path (cached on Open), or null when missing or hidden.
    Entity* Shown(std::string_view path) const;
    /// The entity at a path looked up on Open, shown or not, or null when the scene lacks it.
    Entity* Part(std::string_view path) const;
    /// The first shown button among the children of `path` (tutorial cards), or null.
    Entity* ShownChild(std::string_view path) const;

private:
    struct CachedPart {
        std::string path;
        Ref<Entity> entity;
    };
    std::vector<CachedPart> parts_;
    std::vector<Ref<Entity>> rings_;
    std::vector<SeenEnemy> enemies_;
};

}  // namespace ib
