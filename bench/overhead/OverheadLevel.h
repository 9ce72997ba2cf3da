#pragma once
// The work both sides of the engine-overhead benchmarks do, built the same way for each: a pile of
// crates falling onto a ground box (physics) and a crowd walking across a 200 × 200 level with 50
// box obstacles (navigation), from the same deterministic starts.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavMeshData.h"

namespace ib::bench {

struct OverheadLevel {
    static constexpr int kCycle = 150;     // physics frames (3 s) before the pile is put back
    static constexpr float kStep = 0.02f;  // one fixed physics step [s]

    /// Where crate `i` starts: a 10 × 10 grid of columns, 1.5 m apart, stacked in layers of 100.
    static Vec3 CratePosition(int i);
    /// The level's triangles (world space): the ground and the obstacles.
    static void Geometry(std::vector<Vec3>& vertices, std::vector<int>& indices);
    /// The level's walkable surface, baked once.
    static const NavMeshData& Baked();

    struct Trip {
        Vec3 from, to;
    };
    /// Start and goal of `n` agents on the mesh, goals across the level so nobody arrives in a run.
    static const std::vector<Trip>& Trips(int n);
};

}  // namespace ib::bench
