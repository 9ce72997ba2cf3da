// The whole game process, as a player starts it: the time from starting the executable until it
// has presented its first frame (--frames 1: the entry screen, offscreen in a window; the game says
// so on its log, read through a pipe as it comes) and until it has exited,
// and the peak resident memory of a run that goes from the entry screen to level 12 and fights
// there for a few seconds (level12.jsonl), headless and in an offscreen window. For the window's
// figure, the peak of a process that only opens an offscreen GL window and presents one empty frame
// is measured too: that much is the GL driver (with no GPU, Mesa's software rasteriser).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/Window.h"
#include "support/Figures.h"

extern char** environ;

using namespace ib;

namespace {

namespace fs = std::filesystem;

std::string g_self;

struct Run {
    int status = -1;
    double ms = 0;            // from the spawn to the exit
    double untilLineMs = -1;  // from the spawn to the line asked for on stderr (-1: never written)
    double peakMb = 0;
};

// Milliseconds from `start` to now.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Starts `args` with SDL's offscreen video driver (for a window) and waits for it. With `line`, its
// stderr comes through a pipe and the time it writes a line holding `line` is noted.
Run Spawn(std::vector<std::string> args, const char* line = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (line && pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    if (line)
        posix_spawn_file_actions_adddup2(&quiet, pipeEnds[1], 2);
    else
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0;
    if (line) {
        close(pipeEnds[1]);
        // Read as it comes, to the end (the game exiting), so it never blocks on a full pipe.
        std::string text;
        char buffer[4096];
        for (ssize_t n; spawned && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<size_t>(n));
            if (run.untilLineMs < 0 && text.find(line) != std::string::npos) run.untilLineMs = Since(start);
        }
        close(pipeEnds[0]);
    }
    if (spawned) {
        rusage usage{};
        if (wait4(pid, &run.status, 0, &usage) == pid)
            run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    }
    run.ms = Since(start);
    posix_spawn_file_actions_destroy(&quiet);
    return run;
}

// A settings folder of its own for each run, with every level open.
std::string FreshDataDir() {
    const fs::path dir = fs::temp_directory_path() / "ironback-bench-process";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::ofstream(dir / "settings.json") << "{\"level\": 12}\n";
    return dir.string();
}

bool Check(benchmark::State& state, const Run& run, const char* what) {
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return true;
    const std::string why =
        std::string(what) + ": the game exited with " +
        (WIFEXITED(run.status) ? "code " + std::to_string(WEXITSTATUS(run.status)) : std::string("a signal"));
    state.SkipWithError(why.c_str());
    return false;
}

// Timed to the first frame (presented, in a window), which the game notes on its debug log; the
// whole process, its exit included, goes to the counter "to_exit_ms".
void Start(benchmark::State& state, bool window) {
    const char* firstFrame = window ? "first frame presented" : "first frame done";
    for (auto _ : state) {
        std::vector<std::string> args{IB_BENCH_GAME,  "--frames",    "1",    "--data-dir",
                                      FreshDataDir(), "--log-level", "debug"};
        if (!window) args.emplace_back("--headless");
        const Run run = Spawn(args, firstFrame);
        if (!Check(state, run, window ? "window start" : "headless start")) return;
        if (run.untilLineMs < 0)
            return state.SkipWithError((std::string("the game never logged \"") + firstFrame + "\"").c_str());
        state.SetIterationTime(run.untilLineMs / 1000);
        state.counters["to_exit_ms"] = run.ms;
    }
}
void BM_StartHeadless(benchmark::State& state) {
    Start(state, false);
}
void BM_StartWindow(benchmark::State& state) {
    Start(state, true);
}
BENCHMARK(BM_StartHeadless)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void Level12(benchmark::State& state, bool window) {
    for (auto _ : state) {
        std::vector<std::string> args{IB_BENCH_GAME, "--data-dir", FreshDataDir(), "--input-script",
                                      IB_BENCH_SCRIPT};
        if (!window) args.emplace_back("--headless");
        const Run run = Spawn(args);
        if (!Check(state, run, window ? "window level 12" : "headless level 12")) return;
        state.counters["peak_rss_mb"] = run.peakMb;
    }
}
void BM_PeakHeadlessLevel12(benchmark::State& state) {
    Level12(state, false);
}
void BM_PeakWindowLevel12(benchmark::State& state) {
    Level12(state, true);
}
void BM_PeakWindowOnly(benchmark::State& state) {
    for (auto _ : state) {
        const Run run = Spawn({g_self, "--open-window-only"});
        if (!Check(state, run, "an empty window")) return;
        state.counters["peak_rss_mb"] = run.peakMb;
    }
}
// One run each: the peak is steady from run to run, and a windowed run plays in real time.
BENCHMARK(BM_PeakHeadlessLevel12)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakWindowLevel12)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakWindowOnly)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The driver's share: an offscreen window as the game opens it, one empty frame presented.
int OpenWindowOnly() {
    try {
        WindowOptions o;
        o.hidden = true;
        Window window(o);
        window.PollEvents();
        window.Present();
    } catch (const WindowError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--open-window-only") return OpenWindowOnly();
    g_self = fs::canonical("/proc/self/exe").string();
    return bench::RunWithFigures(
        argc, argv,
        {
            {"BM_StartHeadless/manual_time", "start.ms.headless", "ms", 1e-6},
            {"BM_StartWindow/manual_time", "start.ms.window", "ms", 1e-6},
            {"BM_StartHeadless/manual_time", "start.ms.headless_to_exit", "ms", 1, "to_exit_ms"},
            {"BM_StartWindow/manual_time", "start.ms.window_to_exit", "ms", 1, "to_exit_ms"},
            {"BM_PeakHeadlessLevel12", "mem.peak_rss_mb.headless_level12", "MB", 1, "peak_rss_mb"},
            {"BM_PeakWindowLevel12", "mem.peak_rss_mb.window_level12", "MB", 1, "peak_rss_mb"},
            {"BM_PeakWindowOnly", "mem.peak_rss_mb.window_gl_driver_only", "MB", 1, "peak_rss_mb"},
        },
        {}, {.repetitions = 7});
}
