// The game's executable: loads the scene list, starts the first scene (or --scene) and runs frames,
// headless with an exact 1/60-s clock or in real time, optionally driven by an input script.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/AppOptions.h"
#include "app/Dump.h"
#include "app/InputScript.h"
#include "platform/core/Assets.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Random.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/packages/analytics/Analytics.h"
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
    LogCapture log;  // for the dump
    Assets::SetRoot(opt.assetsDir.empty() ? std::filesystem::path(IB_DEFAULT_ASSETS) : std::filesystem::path(opt.assetsDir));
    Random::SetSeed(opt.seedGiven ? opt.seed : std::random_device{}());

    InputScript script;
    std::string error;
    if (!opt.inputScript.empty() && !script.Load(opt.inputScript, error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return 2;
    }

    std::filesystem::path dataDir = opt.dataDir.empty() ? SettingsStore::DefaultFile().parent_path()
                                                        : std::filesystem::path(opt.dataDir);
    if (!opt.dataDir.empty()) Analytics::Instance().SetFile(dataDir / "analytics.jsonl");
    World world;
    world.SetStore(std::make_shared<SettingsStore>(dataDir / "settings.json"));

    SceneManager& scenes = SceneManager::Of(world);
    scenes.SetDeterministicLoads(opt.headless);
    if (!scenes.LoadList(error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return 1;
    }
    AdMediation::Instance().SetSupportEmail(Config::GetText("supportEmail"));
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
    int exitCode = 0;
    int64_t frame = 0;
    auto last = std::chrono::steady_clock::now();
    for (; (opt.frames < 0 || frame < opt.frames) && !g_stop && !Device::quitRequested(); ++frame) {
        double dt = kFrame;
        if (!opt.headless) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(kFrame));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (!opt.inputScript.empty()) {
            if (!script.BeforeFrame(world, dt)) {
                std::fprintf(stderr, "ironback: %s\n", script.error().c_str());
                exitCode = 1;
                break;
            }
            if (script.quit()) break;
        }
        world.Step(dt);
    }
    world.store().Flush();
    if (!opt.dumpFile.empty()) {
        std::ofstream out(opt.dumpFile, std::ios::binary | std::ios::trunc);
        out << DumpState(world, frame, log);
        if (!out) {
            std::fprintf(stderr, "ironback: cannot write %s\n", opt.dumpFile.c_str());
            exitCode = exitCode ? exitCode : 1;
        }
    }
    return exitCode;
}
