// Navigation costs: baking a 200 × 200 level with 50 box obstacles (the runtime bake a level falls
// back on when its stored walkable surface is missing or stale). The crowd update against
// DetourCrowd alone is in bench/overhead.

#include <benchmark/benchmark.h>

#include "OverheadLevel.h"
#include "platform/nav/NavMeshBuilder.h"
#include "support/Figures.h"

using namespace ib;

namespace {

void BM_Bake200(benchmark::State& state) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    bench::OverheadLevel::Geometry(vertices, indices);
    for (auto _ : state) {
        NavMeshData data = NavMeshBuilder::Bake(vertices, indices, {});
        benchmark::DoNotOptimize(data.bytes.data());
    }
}
BENCHMARK(BM_Bake200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(argc, argv, {{"BM_Bake200", "nav.bake_200x200_ms", "ms", 1e-6}});
}
