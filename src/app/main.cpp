// The game's executable: loads the scene list, starts the first scene (or --scene) and runs frames,
// headless with an exact 1/60-s clock or in real time.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/AppOptions.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    using namespace ib;
    AppOptions opt;
    if (int code = ParseAppOptions(argc, argv, opt); code >= 0) return code;

    LogLevel level = LogLevel::Info;
    ParseLogLevel(opt.logLevel, level);
    Log::SetLevel(level);
    Assets::SetRoot(opt.assetsDir.empty() ? std::filesystem::path(IB_DEFAULT_ASSETS) : std::filesystem::path(opt.assetsDir));

    std::filesystem::path settingsFile = opt.dataDir.empty() ? SettingsStore::DefaultFile()
                                                             : std::filesystem::path(opt.dataDir) / "settings.json";
    World world;
    world.SetStore(std::make_shared<SettingsStore>(settingsFile));

    SceneManager& scenes = SceneManager::Of(world);
    std::string error;
    if (!scenes.LoadList(error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return 1;
    }
    std::string first = opt.scene;
    if (first.empty()) {
        if (scenes.scenes().empty()) {
            std::fprintf(stderr, "ironback: the scene list is empty\n");
            return 1;
        }
        first = scenes.scenes().front();
    }
    if (!scenes.LoadNow(first, error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!opt.headless) Log::Warn("this build has no window yet; running without one in real time");

    constexpr double kFrame = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    for (int64_t frame = 0; (opt.frames < 0 || frame < opt.frames) && !g_stop; ++frame) {
        if (opt.headless) {
            world.Step(kFrame);
        } else {
            auto next = last + std::chrono::duration<double>(kFrame);
            std::this_thread::sleep_until(next);
            auto now = std::chrono::steady_clock::now();
            world.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    world.store().Flush();
    return 0;
}
