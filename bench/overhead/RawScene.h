#pragma once
// The overhead benchmarks' work done with the libraries alone: the same crates and ground in a
// btDiscreteDynamicsWorld, the same walkers in a dtCrowd on the same mesh with the engine's agent
// settings, one stepSimulation and one crowd update a frame.

#include <benchmark/benchmark.h>

#include <memory>

namespace ib::bench {

class RawScene {
public:
    /// `crates` falling bodies [>= 0] and `agents` walkers [>= 0], as EngineScene builds them.
    RawScene(int crates, int agents);
    ~RawScene();
    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;

    /// One frame of `dt` seconds; every OverheadLevel::kCycle frames the pile is put back first,
    /// outside the timing.
    void Frame(float dt, benchmark::State& state);

private:
    struct Physics;
    struct Crowd;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Crowd> crowd_;
    int frame_ = 0;
};

}  // namespace ib::bench
