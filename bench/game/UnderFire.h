#pragma once
// A level played headless under fire, the situation the game's frame figures are taken in: the
// level (as the level selection starts it) with the hero, as the robot, set down among the enemies
// and kept alive, holding its gun's trigger, so the foot soldiers near it chase and shoot at it
// every frame and it fires back. Nobody dies and the countdown never runs out, so the fight goes on
// for as many frames as a benchmark wants. A vehicle course (no enemies) runs with its vehicle at
// the start.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/math/Math.h"

namespace ib {
class GunScript;
class Health;
}  // namespace ib

namespace ib::bench {

class UnderFire {
public:
    static constexpr double kDt = 1.0 / 60;

    /// Level `level` [1-12] of the scenes under `assetsRoot`. The hero lands beside the enemy with the
    /// most others within 25 m, or at `spot` when one is given. On failure error() says why.
    UnderFire(int level, const std::string& assetsRoot, const Vec3* spot = nullptr);

    /// One frame; the hero and the enemies are topped up after it (no allocation).
    void Frame();
    /// Shots that landed on the hero (or the bike) since the last call: each leaves a new impact.
    int NewImpacts();
    /// Health the hero lost in the last frame.
    float HeroDamage() const { return heroDamage_; }

    const std::string& error() const { return error_; }
    size_t soldiers() const { return guns_.size(); }
    size_t enemies() const { return enemies_.size(); }
    /// The level is a course flown or ridden on a vehicle, without enemies.
    bool vehicle() const { return vehicle_; }
    World world;

private:
    void SetUp(int level, const std::string& assetsRoot, const Vec3* spot);
    bool Fail(const std::string& why);
    bool Active(const char* path);
    bool Tap(const char* path);
    void Run(double seconds);
    void KeepAlive();

    std::string error_;
    Ref<Health> hero_;
    std::vector<Ref<Health>> enemies_;
    std::vector<Ref<GunScript>> guns_;
    std::vector<const Entity*> lastImpact_;  // per gun
    float heroDamage_ = 0;
    bool vehicle_ = false;
};

}  // namespace ib::bench
