#pragma once
// The autoplayer's hands on a vehicle: in a level flown or ridden it steers the on-screen stick
// toward the gate its course shows as due next (the one with the beacon), climbing or diving to the
// ring's height, and holds the thrust button of the aircraft; the bike rides with the stick pushed up.
// It reads only what a player sees (the vehicle, the next gate) and acts only through BotHands.

#include <string>

#include "platform/core/Ref.h"

namespace ib {

class BotHands;
class Course;
class World;

class VehiclePilot {
public:
    /// Looks for the course of level `level` [>= 1] (on entering the level scene).
    void Open(World& world, int level);
    /// Whether the level shown is flown or ridden.
    bool active() const;
    /// Steers toward the next gate for this frame.
    void Drive(World& world, BotHands& hands);

private:
    Ref<Course> course_;
    std::string root_;  // "/Levels/Level<n>"
};

}  // namespace ib
