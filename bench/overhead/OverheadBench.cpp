// The engine against the libraries it wraps, doing the same work: the same bodies stepped by Bullet
// directly, the same agents updated by DetourCrowd directly, and both at once (the engine's
// overhead as one figure). The pairs run interleaved in a random order with repetitions; each
// ratio is the median of the ratios of the same repetition.

#include <benchmark/benchmark.h>

#include <string>

#include "EngineScene.h"
#include "OverheadLevel.h"
#include "RawScene.h"
#include "support/Figures.h"

using namespace ib;
using namespace ib::bench;

namespace {

constexpr int kCrates = 500;
constexpr int kAgents = 1000;
constexpr float kCrowdDt = 1.0f / 60;
// Fixed frame counts, so both sides do the same work from the same start.
const int kPhysicsFrames = Iterations(OverheadLevel::kCycle * 4);
const int kCrowdFrames = Iterations(300);

template <class Scene>
void Physics(benchmark::State& state) {
    Scene scene(kCrates, 0);
    for (auto _ : state) scene.Frame(OverheadLevel::kStep, state);
}
template <class Scene>
void Crowd(benchmark::State& state) {
    Scene scene(0, static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame(kCrowdDt, state);
}
template <class Scene>
void Both(benchmark::State& state) {
    Scene scene(kCrates, kAgents);
    for (auto _ : state) scene.Frame(OverheadLevel::kStep, state);
}

BENCHMARK(Physics<EngineScene>)
    ->Name("BM_PhysicsEngine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPhysicsFrames);
BENCHMARK(Physics<RawScene>)
    ->Name("BM_PhysicsRaw")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kPhysicsFrames);
BENCHMARK(Crowd<EngineScene>)
    ->Name("BM_CrowdEngine")
    ->Arg(100)
    ->Arg(kAgents)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kCrowdFrames);
BENCHMARK(Crowd<RawScene>)
    ->Name("BM_CrowdRaw")
    ->Arg(100)
    ->Arg(kAgents)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kCrowdFrames);
BENCHMARK(Both<EngineScene>)->Name("BM_BothEngine")->Unit(benchmark::kMillisecond)->Iterations(kCrowdFrames);
BENCHMARK(Both<RawScene>)->Name("BM_BothRaw")->Unit(benchmark::kMillisecond)->Iterations(kCrowdFrames);

}  // namespace

int main(int argc, char** argv) {
    const std::string agents = std::to_string(kAgents);
    return RunWithFigures(
        argc, argv,
        {
            {"BM_PhysicsEngine", "physics.step_500_bodies_ms", "ms", 1e-6},
            {"BM_PhysicsRaw", "physics.step_500_bodies_bullet_ms", "ms", 1e-6},
            {"BM_CrowdEngine/100", "nav.crowd_us_per_agent.100", "us", 1e-3 / 100},
            {"BM_CrowdEngine/" + agents, "nav.crowd_us_per_agent.1000", "us", 1e-3 / kAgents},
            {"BM_CrowdRaw/100", "nav.crowd_raw_us_per_agent.100", "us", 1e-3 / 100},
            {"BM_CrowdRaw/" + agents, "nav.crowd_raw_us_per_agent.1000", "us", 1e-3 / kAgents},
            {"BM_BothEngine", "engine.frame_ms_500_bodies_1000_agents", "ms", 1e-6},
            {"BM_BothRaw", "engine.frame_ms_500_bodies_1000_agents_raw", "ms", 1e-6},
        },
        {
            {"physics.overhead_ratio", "x",
             Ratio("physics.step_500_bodies_ms", "physics.step_500_bodies_bullet_ms")},
            {"nav.crowd_overhead_ratio", "x",
             Ratio("nav.crowd_us_per_agent.1000", "nav.crowd_raw_us_per_agent.1000")},
            {"engine.overhead_ratio", "x",
             Ratio("engine.frame_ms_500_bodies_1000_agents", "engine.frame_ms_500_bodies_1000_agents_raw")},
        },
        {.repetitions = 7});
}
