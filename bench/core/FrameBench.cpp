// One frame over 10,000 entities: behaviours that override OnFrame, and behaviours that override
// no hook (which should cost next to nothing). The world has the services the game runs with
// (physics, navigation, audio, input, UI, scenes, tweens, minimap and the headless renderer), so a
// service that walks the whole scene every frame shows up in the per-entity figure.

#include <benchmark/benchmark.h>

#include "platform/audio/AudioService.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/minimap/MinimapSystem.h"
#include "platform/packages/tween/TweenSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "support/Figures.h"

using namespace ib;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void OnFrame() override { angle += 90.0f * Time::Delta(); }
};
struct Still : Behaviour {
    float value = 0;
};

constexpr int kEntities = 10000;

void AttachGameServices(World& world) {
    PhysicsWorld::Of(world);
    NavMesh::Of(world);
    AudioService::Of(world);
    InputSystem::Of(world);
    UiSystem::Of(world);
    SceneManager::Of(world);
    TweenSystem::Of(world);
    MinimapSystem::Of(world);
    world.AddService(std::make_unique<NullRenderer>());
}

template <class B>
void FrameOver(benchmark::State& state) {
    World world;
    AttachGameServices(world);
    for (int i = 0; i < kEntities; ++i) world.CreateEntity("E").AddComponent<B>();
    world.Step(1.0 / 60);  // starts
    for (auto _ : state) world.Step(1.0 / 60);
}

void BM_FrameActive(benchmark::State& s) {
    FrameOver<Spinner>(s);
}
void BM_FrameIdle(benchmark::State& s) {
    FrameOver<Still>(s);
}
BENCHMARK(BM_FrameActive);
BENCHMARK(BM_FrameIdle);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithFigures(
        argc, argv,
        {
            {"BM_FrameActive", "core.frame_ns_per_entity.active", "ns", 1.0 / kEntities},
            {"BM_FrameIdle", "core.frame_ns_per_entity.idle", "ns", 1.0 / kEntities},
        });
}
