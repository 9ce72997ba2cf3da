#pragma once
// The agent and voxel sizes a nav mesh is baked for. Defaults suit human-sized agents.

namespace ib {

struct NavBakeSettings {
    /// How far walkable ground stays from walls and edges [metres, > 0].
    float agentRadius = 0.5f;
    /// Clearance an agent needs above the ground [metres, > 0].
    float agentHeight = 2.0f;
    /// Tallest step an agent walks up [metres, >= 0].
    float maxClimb = 0.4f;
    /// Steepest walkable slope [degrees, 0..90].
    float maxSlope = 45.0f;
    /// Horizontal voxel size [metres, > 0]; smaller is finer and slower to bake.
    float cellSize = 0.2f;
    /// Vertical voxel size [metres, > 0].
    float cellHeight = 0.1f;
};

}  // namespace ib
