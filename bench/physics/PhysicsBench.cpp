// Physics figures: one ray cast against 1,000 static boxes. (The step of 500 bodies against Bullet
// alone is in bench/overhead.)

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/Figures.h"

using namespace ib;

namespace {
constexpr float kStep = 0.02f;

void BM_Raycast(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        Entity& e = world.CreateEntity("Box");
        e.transform().SetPosition(
            Vec3(static_cast<float>(i % 32) * 3, static_cast<float>(i % 7), static_cast<float>(i / 32) * 3));
        e.SetNavigationStatic(true);
        e.AddComponent<BoxCollider>().size = Vec3(2, 1 + static_cast<float>(i % 3), 2);
    }
    world.Step(kStep);
    RaycastHit hit;
    int i = 0, hits = 0;
    for (auto _ : state) {
        // Downward rays over the field and slanted ones across it.
        float x = static_cast<float>(i * 37 % 96), z = static_cast<float>(i * 53 % 96);
        Vec3 dir = (i & 1) ? Vec3(0, -1, 0) : Vec3(1, -0.2f, 0.7f);
        hits += Physics::Raycast(Vec3(x, 20, z), dir, hit, 200) ? 1 : 0;
        ++i;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(argc, argv,
                                 {
                                     {"BM_Raycast", "physics.raycast_us", "us", 1e-3},
                                 });
}
