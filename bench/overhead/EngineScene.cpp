/*
 * Builds crates and walkers as entities in one World and advances them with a single World::Step
 * per frame. The constructor places everything, steps twice and puts the pile back, so timed
 * frames start with the crates at rest on their grid. Frame repeats that reset at intervals.
 */
#include "EngineScene.h"

#include <benchmark/benchmark.h>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"

namespace ib::bench {

EngineScene::EngineScene(int crates, int agents) : trips_(OverheadLevel::Trips(agents)) {
    if (crates > 0) {
        Entity& ground = world_.CreateEntity("Ground");
        // The box is 1 high and centred at y -0.5, so its top face lies at y 0.
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().size = Vec3(100, 1, 100);
    }
    for (int i = 0; i < crates; ++i) {
        Entity& e = world_.CreateEntity("Crate");
        e.transform().SetPosition(OverheadLevel::CratePosition(i));
        e.AddComponent<BoxCollider>();
        crates_.emplace_back(&e.AddComponent<Rigidbody>());
    }
    if (agents > 0) {
        NavMesh::Of(world_).Load(OverheadLevel::Baked());
        for (const OverheadLevel::Trip& t : trips_) {
            Entity& e = world_.CreateEntity("Agent");
            e.transform().SetPosition(t.from);
            e.AddComponent<NavAgent>().SetDestination(t.to);
        }
    }
    // Starts: bodies join the physics world, agents the crowd, and ask for their paths.
    world_.Step(OverheadLevel::kStep);
    world_.Step(OverheadLevel::kStep);
    ResetPile();
}

void EngineScene::ResetPile() {
    for (size_t i = 0; i < crates_.size(); ++i) {
        Rigidbody& b = *crates_[i];
        b.MovePosition(OverheadLevel::CratePosition(static_cast<int>(i)));
        b.MoveRotation(Math::Identity());
        b.SetVelocity(Vec3(0));
        b.SetAngularVelocity(Vec3(0));
    }
}

void EngineScene::Frame(float dt, benchmark::State& state) {
    // Without crates the short circuit leaves frame_ untouched. With them, calls 1 to 149 only
    // step, and call 150 resets the pile and then steps it.
    if (!crates_.empty() && ++frame_ % OverheadLevel::kCycle == 0) {
        state.PauseTiming();
        ResetPile();
        state.ResumeTiming();
    }
    world_.Step(dt);
}

int EngineScene::agentCount() const {
    // A world without a NavMesh service counts as 0 agents.
    const NavMesh* nav = world_.GetService<NavMesh>();
    return nav ? nav->agentCount() : 0;
}

}  // namespace ib::bench
