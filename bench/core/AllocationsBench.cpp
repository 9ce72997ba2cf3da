// Heap allocations per frame while a level is played headless (the steady state should allocate
// nothing), and the headless frame cost of that level.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Assets.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "state/GameManager.h"
#include "support/Figures.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace ib;

namespace {

// A level (2, or IB_BENCH_LEVEL) with its instruction closed, warmed up for a few seconds of play.
struct PlayingLevel {
    World world;
    bool ok = false;
    PlayingLevel() {
        Assets::SetRoot(IB_BENCH_ASSETS);
        SceneManager& scenes = SceneManager::Of(world);
        scenes.SetDeterministicLoads(true);
        std::string error;
        const char* chosen = std::getenv("IB_BENCH_LEVEL");
        GameManager::Instance().CurrentLevel = chosen ? std::atoi(chosen) : 2;
        GameManager::Instance().SessionStatus = 1;
        if (!scenes.LoadList(error) || !scenes.LoadNow("GamePlay", error)) return;
        world.Step(1.0 / 60);
        Ref<Entity> close = world.Find("/UI/InstructionPanel/Close");
        if (!close || !UiSystem::Of(world).Tap(*close)) return;
        for (int i = 0; i < 300; ++i) world.Step(1.0 / 60);
        ok = true;
    }
};

void BM_LevelFrame(benchmark::State& state) {
    PlayingLevel level;
    if (!level.ok) return state.SkipWithError("the level did not load");
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        level.world.Step(1.0 / 60);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(argc, argv,
                                 {
                                     {"BM_LevelFrame", "game.frame_us_headless", "us", 1e-3},
                                     {"BM_LevelFrame", "game.allocations_per_frame", "count", 1, "allocations_per_frame"},
                                 });
}
