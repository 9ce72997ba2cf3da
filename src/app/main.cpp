// The game's executable: loads the scene list, starts the first scene (or --scene) and runs frames,
// headless with an exact 1/60-s clock or in real time, optionally driven by an input script.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Dump.h"
#include "app/ExitCode.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/autoplay/Autoplayer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Config.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/ads/AdMediation.h"
#include "platform/packages/analytics/Analytics.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace {
// A signal handler may portably do little more than set a flag of this type. The frame loop reads
// it between frames.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// A variable that exists but is empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Without a display SDL would still open a window on some fallback nobody sees: say so instead.
bool NoDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    return !Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
#else
    return false;
#endif
}
}  // namespace

int main(int argc, char** argv) {
    using namespace ib;
    AppOptions opt;
    // A negative result means the run goes on; zero or more is the exit code to end with at once.
    if (int code = ParseAppOptions(argc, argv, opt); code >= 0) return code;

    LogLevel level = LogLevel::Info;
    ParseLogLevel(opt.logLevel, level);
    Log::SetLevel(level);
    LogCapture log;  // for the dump
    Assets::SetRoot(opt.assetsDir.empty() ? std::filesystem::path(IB_DEFAULT_ASSETS)
                                          : std::filesystem::path(opt.assetsDir));

    InputScript script;
    std::string error;
    if (!opt.inputScript.empty() && !script.Load(opt.inputScript, error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return kExitUsage;
    }
    // A recording replays with the seed it was made with, unless --seed says otherwise.
    const uint64_t seed = opt.seedGiven      ? opt.seed
                          : script.hasSeed() ? script.seed()
                                             : std::random_device{}();
    // Seeded before the world exists and the first scene loads, so that random draws made there
    // repeat too. The recorder gets the same seed.
    Random::SetSeed(seed);
    InputRecorder recorder;
    if (!opt.record.empty() && !recorder.Open(opt.record, seed, error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return kExitError;
    }
    std::unique_ptr<Autoplayer> autoplayer;
    if (opt.autoplay) autoplayer = std::make_unique<Autoplayer>(opt.level > 0 ? opt.level : 1);

    WindowOptions windowOptions;
    windowOptions.fullscreen = opt.fullscreen && !opt.windowed;
    SafeInsets insets;
    if (opt.phone) {
        // A notched phone held sideways: 19.5:9, fingers only, GL ES, its notch and home bar kept clear.
        windowOptions.width = 1560;
        windowOptions.height = 720;
        windowOptions.touchOnly = true;
        windowOptions.gles = true;
        windowOptions.targetFps = 60;
        insets = {88, 88, 0, 42};
    }
    // Numbers the text leaves out keep their earlier values: "10,20" replaces the left and right
    // insets, while top and bottom stay as --phone or the defaults set them.
    if (!opt.safeArea.empty())
        std::sscanf(opt.safeArea.c_str(), "%d,%d,%d,%d", &insets.left, &insets.right, &insets.top,
                    &insets.bottom);
    Screen::SetSafeInsets(insets);
    // Parsed after the --phone block, so an explicit size replaces 1560x720 while the phone's
    // other settings stay.
    if (!opt.size.empty() && !windowOptions.ParseSize(opt.size)) {
        std::fprintf(stderr, "ironback: --size expects WxH, got \"%s\"\n", opt.size.c_str());
        return kExitUsage;
    }
    // The window outlives the world: the renderer's GL objects go before the context does.
    std::unique_ptr<Window> window;
    if (!opt.headless) {
        if (NoDisplay()) {
            std::fprintf(
                stderr,
                "ironback: no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless, or "
                "SDL_VIDEODRIVER=offscreen for an offscreen window\n");
            return kExitNoDisplay;
        }
        try {
            // Two levels, because the inner handler may itself throw: its rethrow, and a failure
            // of the second window, both land in the outer handler, which reports that there is no
            // window. Only a --phone run gets the second try.
            try {
                window = std::make_unique<Window>(windowOptions);
            } catch (const WindowError& e) {
                if (!windowOptions.gles || !opt.phone) throw;
                // A desktop driver without GL ES: the phone's screen and input still hold.
                std::fprintf(stderr,
                             "ironback: --phone: no OpenGL ES 3.0 context (%s); using desktop OpenGL 3.3\n",
                             e.what());
                windowOptions.gles = false;
                window = std::make_unique<Window>(windowOptions);
            }
        } catch (const WindowError& e) {
            std::fprintf(stderr, "ironback: no window (%s); try --headless\n", e.what());
            return kExitNoDisplay;
        }
        // Set before the world is made, and only with a window; a headless run never asks for
        // OpenAL.
        AudioService::SetBackendFactory([] { return std::make_unique<OpenALAudioBackend>(); });
    }
    Gizmos::SetEnabled(opt.gizmos);

    std::filesystem::path dataDir =
        opt.dataDir.empty() ? SettingsStore::DefaultFile().parent_path() : std::filesystem::path(opt.dataDir);
    // The window's own preferences folder replaces the default for a phone run, but an explicit
    // --data-dir style choice in opt.dataDir wins, and an empty folder name leaves the default in
    // place.
    if (opt.phone && opt.dataDir.empty() && window)
        if (std::filesystem::path folder = Window::PreferencesFolder(); !folder.empty()) dataDir = folder;
    // The analytics file is set only when the data folder was given explicitly, not for the
    // default one.
    if (!opt.dataDir.empty()) Analytics::Instance().SetFile(dataDir / "analytics.jsonl");
    World world;
    if (windowOptions.touchOnly) InputSystem::Of(world).desktopKeys = false;
    world.SetStore(std::make_shared<SettingsStore>(dataDir / "settings.json"));
    Renderer* renderer = nullptr;
    if (window) {
        renderer = &world.AddService(std::make_unique<Renderer>());
        window->Attach(&world);
    } else {
        world.AddService(std::make_unique<NullRenderer>());
    }

    SceneManager& scenes = SceneManager::Of(world);
    // A recorded or replayed run loads scenes on the frames a headless run does, so both take one course.
    scenes.SetDeterministicLoads(opt.headless || !opt.record.empty() || script.hasSeed());
    if (!scenes.LoadList(error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return kExitError;
    }
    const std::vector<std::string>& names = scenes.scenes();
    // Checked against the loaded list before any scene is loaded, so that a mistyped name ends as
    // a usage error which lists the valid names. An empty name skips this and takes the first
    // scene of the list below.
    if (!opt.scene.empty() && std::find(names.begin(), names.end(), opt.scene) == names.end()) {
        std::string valid;
        for (const std::string& n : names) valid += (valid.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "ironback: --scene: no scene \"%s\"; the scenes are %s\n", opt.scene.c_str(),
                     valid.c_str());
        return kExitUsage;
    }
    AdMediation::Instance().SetSupportEmail(Config::GetText("supportEmail"));
    std::string first = opt.scene;
    if (first.empty()) {
        if (scenes.scenes().empty()) {
            std::fprintf(stderr, "ironback: the scene list is empty\n");
            return kExitError;
        }
        first = scenes.scenes().front();
    }
    if (!scenes.LoadNow(first, error)) {
        std::fprintf(stderr, "ironback: %s\n", error.c_str());
        return kExitError;
    }

    // From here on an interrupt or a termination request only ends the loop, so the settings
    // flush, the closing of the recording and the dump below still happen.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    constexpr double kFrame = 1.0 / 60.0;
    int exitCode = kExitOk;
    int64_t frame = 0;
    int afterResult = 0;
    // Taken after the first scene has loaded, so the loading time doesn't count into the first
    // frame's step.
    auto last = std::chrono::steady_clock::now();
    // A negative frame limit means none, and 0 runs no frame at all. A break skips the increment,
    // so `frame` counts the frames that were stepped to the end, and that count goes into the
    // dump.
    for (; (opt.frames < 0 || frame < opt.frames) && !g_stop && !Device::quitRequested(); ++frame) {
        double dt = kFrame;  // headless: an exact clock
        if (window) {
            window->PollEvents();
            if (window->quitRequested()) break;
            auto now = std::chrono::steady_clock::now();
            // A stall is cut short: after two seconds without a frame the world advances by 0.25
            // s, not by 2 s in one leap.
            dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
            last = now;
        }
        // The order within a frame matters: the script acts first and may replace dt, the
        // autoplayer then decides with that dt, the recorder notes the input and the step, and
        // only then does the world consume them. Recording after the step would note input the
        // frame had not used.
        if (!opt.inputScript.empty()) {
            if (!script.BeforeFrame(world, dt)) {
                std::fprintf(stderr, "ironback: %s\n", script.error().c_str());
                exitCode = kExitScriptFailed;
                break;
            }
            if (script.quit()) break;
            script.TakeStep(dt);  // a recording's frame: the recorded step
        }
        if (autoplayer) {
            autoplayer->BeforeFrame(world, dt);
            // The result panel stays a moment, as a player would see it, then the run ends.
            if (autoplayer->done() && ++afterResult > 30) break;
        }
        recorder.Frame(script.directlyRun(), InputSystem::Of(world), dt);
        // Asked for ahead of the last frame's step: with a limit of 60 that is frame 59. Without a
        // positive limit there is no known last frame, so no screenshot is requested.
        if (renderer && !opt.screenshot.empty() && opt.frames > 0 && frame == opt.frames - 1)
            renderer->RequestScreenshot(opt.screenshot);
        world.Step(dt);
        if (window) {
            // Read anew each frame, so a change the game makes to its target rate takes hold at
            // once.
            window->SetFrameCap(Device::targetFrameRate());
            window->Present();
        }
        // When the player first sees the game (the start-up benchmark waits for this line).
        if (frame == 0) Log::Debug(window ? "first frame presented" : "first frame done");
    }
    world.store().Flush();
    if (!recorder.Close()) {
        std::fprintf(stderr, "ironback: cannot write %s\n", opt.record.c_str());
        // The first failure keeps its exit code: when a script has already failed, a recording
        // that can't be written is still reported but doesn't replace that code. The checks below
        // follow the same rule.
        exitCode = exitCode ? exitCode : kExitError;
    }
    if (autoplayer) {
        std::printf("%s\n", autoplayer->Summary().c_str());
        std::fflush(stdout);
        // A run that stopped before a win, for instance at the frame limit, counts as lost here,
        // unless an earlier error has set the code.
        if (!autoplayer->won() && !exitCode) exitCode = kExitBotLost;
    }
    if (!opt.dumpFile.empty()) {
        std::ofstream out(opt.dumpFile, std::ios::binary | std::ios::trunc);
        out << DumpState(world, frame, log);
        // A file that could not be opened leaves the stream failed, so this one check catches that
        // as well.
        if (!out) {
            std::fprintf(stderr, "ironback: cannot write %s\n", opt.dumpFile.c_str());
            exitCode = exitCode ? exitCode : kExitError;
        }
    }
    // Locals are destroyed in reverse order, so the world goes before the window. Detaching first
    // keeps the window from holding a pointer to a world that is gone.
    if (window) window->Attach(nullptr);
    return exitCode;
}
