#pragma once
// A world that loads the game's scenes the way the game does when it runs headless: no renderer,
// settings in memory, scene loads that are repeatable; a level is chosen as the level selection
// chooses it. The build's nav bake and the level-load benchmark both load levels through it.

#include <string>

#include "platform/core/World.h"

namespace ib {

class HeadlessLevel {
public:
    HeadlessLevel();

    World world;

    /// Reads the scene list from the assets folder. False, with the reason in `error`, on failure.
    bool Open(std::string& error);
    /// Loads `scene` (from the list) with `level` [1-based] chosen and runs its first frame. False,
    /// with the reason in `error`, when the scene does not load.
    bool Enter(const std::string& scene, int level, std::string& error);
};

}  // namespace ib
