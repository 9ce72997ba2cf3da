// Level loads, headless, as the level selection starts a level (through the bake tool's
// HeadlessLevel): the level scene parsed from its file, adopted into the world, and its first frame
// run, by the end of which the level's walkable surface is loaded and its soldiers stand on it. One
// figure per level (load.ms.level<N>) and the slowest of them (load.ms.worst).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "HeadlessLevel.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/analytics/Analytics.h"
#include "support/Figures.h"

using namespace ib;

namespace {

constexpr int kLevels = 12;

void BM_LoadLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Assets::SetRoot(IB_BENCH_ASSETS);
    Log::SetLevel(LogLevel::Error);
    Analytics::Instance().SetFile({});
    HeadlessLevel headless;
    std::string error;
    if (!headless.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!headless.Enter("GamePlay", level, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A level with soldiers is ready once its walkable surface is.
        if (!headless.world.FindAll<NavAgent>().empty() && !NavMesh::Of(headless.world).loaded()) {
            state.SkipWithError("the level's nav mesh did not load");
            return;
        }
    }
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, kLevels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Figure> figures;
    for (int level = 1; level <= kLevels; ++level)
        figures.emplace_back("BM_LoadLevel/" + std::to_string(level), "load.ms.level" + std::to_string(level),
                             "ms", 1e-6);
    return bench::RunWithFigures(argc, argv, figures,
                                 {{"load.ms.worst", "ms", [](const std::map<std::string, double>& v) {
                                       double worst = 0;
                                       for (int level = 1; level <= kLevels; ++level) {
                                           auto it = v.find("load.ms.level" + std::to_string(level));
                                           if (it != v.end()) worst = std::max(worst, it->second);
                                       }
                                       return worst;
                                   }}});
}
