#pragma once
// The overhead benchmarks' work done through the engine: crates as entities with a BoxCollider and a
// Rigidbody over a ground entity, walkers as entities with a NavAgent, one World::Step a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "OverheadLevel.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace ib::bench {

class EngineScene {
public:
    /// `crates` falling bodies [>= 0] and `agents` walkers [>= 0], each on its way across the level.
    EngineScene(int crates, int agents);
    /// One frame of `dt` game seconds; every OverheadLevel::kCycle frames the pile is put back first,
    /// outside the timing.
    void Frame(float dt, benchmark::State& state);

    int agentCount() const;

private:
    void ResetPile();

    const std::vector<OverheadLevel::Trip>& trips_;  // before the world: sampling them needs a world
    World world_;
    std::vector<Ref<Rigidbody>> crates_;
    int frame_ = 0;
};

}  // namespace ib::bench
