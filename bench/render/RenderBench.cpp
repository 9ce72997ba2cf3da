// The renderer on a real level of the game in a 1280×720 window (SDL's offscreen driver, on whatever
// GL the machine has: Mesa's llvmpipe here):
//   render.frame_ms.level          a whole frame of the level (the game's frame, the renderer's
//                                  passes, the GPU finishing, the present)
//   render.frame_ms.minimal        the same frame's triangles drawn again by a minimal GL loop with
//                                  the same passes (MinimalLoop.h)
//   render.ratio_vs_minimal        the first over the second, repetition by repetition (they run
//                                  interleaved in random order, >= 0.5 s a repetition: >= 2.5 s
//                                  timed per side), the median. Each minimal repetition replays the
//                                  level's frame as it is when the repetition starts, so the level's
//                                  play (soldiers walking into view) cannot tilt the ratio
//   render.particles.level         particle billboards the level frame draws (the minimal loop has
//                                  no particle pass; 0 here keeps the two sides alike)
//   render.draw_calls.{level,minimal,ui}  draw calls per frame (ui: the engine's overlay draws)
//   render.frame_ms.<pass>         each pass of the level frame (shadow, sky, lit, ui), timed with
//                                  the GPU waited for after each pass
//   render.frame_ms.skinned_30     the level frame with 30 more skinned, walking soldiers on screen
//                                  (and .shadow/.lit/.ui: its passes, timed after the figure's frames)
// The level is level 12 (IB_BENCH_LEVEL picks another), the hero standing at its start, enemies
// patrolling, kept alive so the level never ends. IB_BENCH_SHOTS=DIR writes each side's frame there.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LevelView.h"
#include "MinimalLoop.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/Figures.h"

using namespace ib;

namespace {

std::unique_ptr<Window> g_window;
std::unique_ptr<bench::LevelView> g_level;
std::unique_ptr<bench::MinimalLoop> g_minimal;

// The two sides of the ratio: each repetition at least this long, so that it holds enough frames for
// the machine's noise to even out (at 60-70 ms a frame on a loaded machine, 0.2 s was three or four).
constexpr int kRepetitions = 5;
constexpr double kRatioSideSeconds = 0.5;

bench::LevelView* Level(benchmark::State& state) {
    if (!g_window) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    if (!g_level) {
        const char* level = std::getenv("IB_BENCH_LEVEL");
        g_level = std::make_unique<bench::LevelView>(level ? std::atoi(level) : 12);
    }
    if (!g_level->error().empty()) {
        state.SkipWithError(g_level->error().c_str());
        return nullptr;
    }
    return g_level.get();
}

void Present() {
    glFinish();
    g_window->Present();
}

void Report(benchmark::State& state, const RenderStats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_draw_calls"] = s.overlayDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["lit_instances"] = static_cast<double>(s.litInstances);
    state.counters["shadow_instances"] = static_cast<double>(s.shadowInstances);
    state.counters["gathered"] = static_cast<double>(s.instances);
    state.counters["lod_instances"] = static_cast<double>(s.lodInstances);
    state.counters["view_width"] = s.viewWidth;
    state.counters["particles"] = s.particles;
}

void BM_LevelFrame(benchmark::State& state) {
    bench::LevelView* level = Level(state);
    if (!level) return;
    level->ShowCrowd(false);
    for (int i = 0; i < 3; ++i) level->Step();
    if (const char* shot = std::getenv("IB_BENCH_SHOTS"))
        level->renderer().SaveScreenshot(std::string(shot) + "/level.png");
    for (auto _ : state) {
        level->Step();
        Present();
    }
    Report(state, level->renderer().stats());
}

void BM_MinimalFrame(benchmark::State& state) {
    bench::LevelView* level = Level(state);
    if (!level) return;
    // The level's frame as it is now: the level's repetitions before and after this one draw it.
    level->ShowCrowd(false);
    FrameRecord record;
    level->renderer().RecordNextFrame(&record);
    level->Step();
    Present();
    if (!record.recorded) return state.SkipWithError("the level frame was not recorded");
    g_minimal.reset();
    g_minimal = std::make_unique<bench::MinimalLoop>(record, g_window->isGles());
    // The driver builds its shader code on a program's first draws: not part of any frame.
    for (int i = 0; i < 3; ++i) {
        g_minimal->Draw();
        Present();
    }
    if (const char* shot = std::getenv("IB_BENCH_SHOTS"))
        level->renderer().SaveScreenshot(std::string(shot) + "/minimal.png");
    for (auto _ : state) {
        g_minimal->Draw();
        Present();
    }
    state.counters["draw_calls"] = g_minimal->drawCalls();
}

// Per-pass times summed over frames.
struct PassTimes {
    double shadow = 0, sky = 0, lit = 0, ui = 0;
    int frames = 0;
    void Frame(bench::LevelView& level) {
        level.Step();
        Present();
        const RenderStats& s = level.renderer().stats();
        shadow += s.shadowMs, sky += s.skyMs, lit += s.litMs, ui += s.uiMs;
        ++frames;
    }
    // The means as counters "<pass>_ms".
    void Report(benchmark::State& state) const {
        const double n = std::max(frames, 1);
        state.counters["shadow_ms"] = shadow / n;
        state.counters["sky_ms"] = sky / n;
        state.counters["lit_ms"] = lit / n;
        state.counters["ui_ms"] = ui / n;
    }
};

void BM_LevelPasses(benchmark::State& state) {
    bench::LevelView* level = Level(state);
    if (!level) return;
    level->ShowCrowd(false);
    level->renderer().SetPassTiming(true);
    PassTimes times;
    for (auto _ : state) times.Frame(*level);
    level->renderer().SetPassTiming(false);
    times.Report(state);
}

void BM_Skinned30(benchmark::State& state) {
    bench::LevelView* level = Level(state);
    if (!level) return;
    level->ShowCrowd(true);
    for (int i = 0; i < 3; ++i) level->Step();
    if (const char* shot = std::getenv("IB_BENCH_SHOTS"))
        level->renderer().SaveScreenshot(std::string(shot) + "/skinned_30.png");
    for (auto _ : state) {
        level->Step();
        Present();
    }
    state.counters["skinned_on_screen"] = level->CrowdOnScreen();
    // Where the crowd's frame goes: a few frames more, each pass timed (not part of the figure).
    level->renderer().SetPassTiming(true);
    PassTimes times;
    for (int i = 0; i < 10; ++i) times.Frame(*level);
    level->renderer().SetPassTiming(false);
    times.Report(state);
    Report(state, level->renderer().stats());
    level->ShowCrowd(false);
}

BENCHMARK(BM_LevelFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::Smoke() ? 0.001 : kRatioSideSeconds);
BENCHMARK(BM_MinimalFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::Smoke() ? 0.001 : kRatioSideSeconds);
BENCHMARK(BM_LevelPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Skinned30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.hidden = true;
    o.highDpi = false;
    o.vsync = false;
    o.targetFps = 0;
    o.width = 1280;
    o.height = 720;
    try {
        g_window = std::make_unique<Window>(o);
    } catch (const WindowError& e) {
        std::fprintf(stderr, "render benchmarks skipped: %s\n", e.what());
    }
    // Every benchmark repeated, the repetitions in random order: drift in the machine's load falls
    // on both sides of the ratio alike. Figures are medians over the repetitions.
    const std::string level = "BM_LevelFrame/real_time";
    const std::string minimal = "BM_MinimalFrame/real_time";
    const std::string passes = "BM_LevelPasses/real_time";
    const std::string skinned = "BM_Skinned30/real_time";
    int rc = bench::RunWithFigures(
        argc, argv,
        {
            {level, "render.frame_ms.level", "ms", 1e-6},
            {minimal, "render.frame_ms.minimal", "ms", 1e-6},
            {level, "render.draw_calls.level", "calls", 1, "draw_calls"},
            {minimal, "render.draw_calls.minimal", "calls", 1, "draw_calls"},
            {level, "render.draw_calls.ui", "calls", 1, "ui_draw_calls"},
            {level, "render.particles.level", "billboards", 1, "particles"},
            {passes, "render.frame_ms.shadow", "ms", 1, "shadow_ms"},
            {passes, "render.frame_ms.sky", "ms", 1, "sky_ms"},
            {passes, "render.frame_ms.lit", "ms", 1, "lit_ms"},
            {passes, "render.frame_ms.ui", "ms", 1, "ui_ms"},
            {skinned, "render.frame_ms.skinned_30", "ms", 1e-6},
            {skinned, "render.frame_ms.skinned_30.shadow", "ms", 1, "shadow_ms"},
            {skinned, "render.frame_ms.skinned_30.lit", "ms", 1, "lit_ms"},
            {skinned, "render.frame_ms.skinned_30.ui", "ms", 1, "ui_ms"},
        },
        {{"render.ratio_vs_minimal", "x", bench::Ratio("render.frame_ms.level", "render.frame_ms.minimal")}},
        {kRepetitions});
    g_minimal.reset();
    g_level.reset();
    g_window.reset();
    return rc;
}
