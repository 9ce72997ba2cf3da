// Bakes the walkable surfaces of the game's scenes at build time, beside the scene files, so no level
// bakes while it loads. Each scene of the list is loaded the way the game loads it (the engine's
// scene loading in a headless world, no renderer) once for every level the scene can play, and its
// first frame is run: every NavMeshSurface that starts writes the mesh of exactly the geometry it
// sees in the game to its data file (NavMeshSurface::DataFile). A level that opens with the tutorial
// starts its own content only once the tutorial hands over, so that hand-over is run too.
// With --outdated it bakes only the surfaces whose data is missing, stale or damaged (the build runs
// it so on every build; a full bake follows a change of the tool or of a source asset).
// Usage: ib_navbake [--assets DIR] [--outdated] [--quiet]. Exits 1 when a scene does not load or a
// bake fails.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "HeadlessLevel.h"
#include "level/LevelManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/scene/SceneManager.h"
#include "tutorial/TutorialManager.h"

namespace {

// Enters `level` of `scene` in a fresh world, so every surface that starts bakes and stores its mesh.
// Returns the number of levels the scene offers (0 without a level controller), or -1 on failure.
int BakeScene(const std::string& scene, int level) {
    using namespace ib;
    HeadlessLevel headless;
    std::string error;
    if (!headless.Open(error) || !headless.Enter(scene, level, error)) {
        std::fprintf(stderr, "ib_navbake: %s\n", error.c_str());
        return -1;
    }
    if (const Ref<TutorialManager> tutorial = headless.world.FindFirst<TutorialManager>();
        tutorial && tutorial->entity().activeSelf()) {
        tutorial->levelStart();
        headless.world.Step(1.0 / 60);
    }
    const Ref<LevelManager> levels = headless.world.FindFirst<LevelManager>();
    return levels ? static_cast<int>(levels->Levels.size()) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ib;
    std::string assets = "assets";
    bool quiet = false;
    bool outdated = false;
    CLI::App app{"Bakes the scenes' nav meshes into the assets folder"};
    app.add_option("--assets", assets, "the build's assets folder");
    app.add_flag("--outdated", outdated, "bake only where the stored data is missing, stale or damaged");
    app.add_flag("--quiet", quiet, "print nothing but errors");
    CLI11_PARSE(app, argc, argv);

    Assets::SetRoot(assets);
    Log::SetLevel(LogLevel::Error);  // the scenes' own chatter on load is not the tool's business
    Analytics::Instance().SetFile({});
    NavMeshSurface::SetStoredData(outdated ? NavMeshSurface::StoredData::WriteOutdated
                                           : NavMeshSurface::StoredData::WriteAll);

    HeadlessLevel lister;
    std::string error;
    if (!lister.Open(error)) {
        std::fprintf(stderr, "ib_navbake: %s\n", error.c_str());
        return 1;
    }
    LogCapture log;
    for (const std::string& scene : SceneManager::Of(lister.world).scenes()) {
        const int levels = BakeScene(scene, 1);
        if (levels < 0) return 1;
        for (int level = 2; level <= levels; ++level)
            if (BakeScene(scene, level) < 0) return 1;
    }
    if (log.Count(LogLevel::Error) > 0) return 1;
    if (!quiet)
        std::printf("ib_navbake: %d nav meshes baked into %s\n", NavMeshBuilder::bakeCount(), assets.c_str());
    return 0;
}
