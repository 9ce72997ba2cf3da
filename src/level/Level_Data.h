#pragma once
// One level of the level scene, edited in the scene.

#include <string>

#include "platform/core/Ref.h"

namespace ib {

class Entity;

struct Level_Data {
    /// Root of the level's content; inactive until the level starts.
    Ref<Entity> LevelObject;
    /// Where the hero starts (not used for level 1).
    Ref<Entity> SpawnPoint;
    int Objective = 0;
    bool isTimeBased = false;
    /// Countdown seconds (whole seconds).
    float LevelTime = 0;
    std::string Instruction;
};

}  // namespace ib
