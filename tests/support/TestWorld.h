#pragma once
// A small world for behaviour tests: exact frames, a captured log, an in-memory store.

#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ib::test {

class TestWorld {
public:
    /// Assets come from the build's copy (scenes, generated sounds).
    TestWorld() { Assets::SetRoot(IB_BUILD_ASSETS_DIR); }

    World world;
    LogCapture log;

    /// Runs `frames` frames of `dt` seconds each.
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    Entity& Create(const std::string& name, Entity* parent = nullptr) {
        return world.CreateEntity(name, parent);
    }
    size_t Errors() const { return log.Count(LogLevel::Error); }
};

}  // namespace ib::test
