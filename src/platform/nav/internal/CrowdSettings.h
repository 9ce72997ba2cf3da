#pragma once
// How the engine sets up DetourCrowd: the proximity grid, the avoidance sampling and each agent's
// parameters. Shared by NavMesh and the benchmark that times DetourCrowd alone, so that both run
// the same settings.

#include <DetourCrowd.h>

#include <algorithm>

namespace ib {

class CrowdSettings {
public:
    /// Obstacle-avoidance parameter sets, by dtCrowdAgentParams::obstacleAvoidanceType.
    enum AvoidanceType : unsigned char { kMediumAvoidance = 0, kLowAvoidance = 1 };

    /// Neighbours within this many agent radii are steered around and pushed apart. Eight radii
    /// look about a second ahead at a run, and keep the neighbour search small in a dense crowd.
    static constexpr float kQueryRadii = 8;

    /// The radius handed to dtCrowd::init: its proximity grid's cells are three times this, so
    /// twice the baked agent radius gives cells of six radii and a neighbour search of ±8 radii
    /// reads 3 × 3 to 4 × 4 cells (instead of 11 × 11 with cells of three radii).
    static float InitRadius(float bakedAgentRadius) { return 2 * std::max(bakedAgentRadius, 0.1f); }

    /// Sets the crowd's avoidance sampling: a medium-quality adaptive pattern (22 velocities) for
    /// agents that need good avoidance, and a coarse one (11) for the rest.
    static void ApplyAvoidance(dtCrowd& crowd) {
        dtObstacleAvoidanceParams medium = *crowd.getObstacleAvoidanceParams(0);
        medium.velBias = 0.5f;
        medium.adaptiveDivs = 5;
        medium.adaptiveRings = 2;
        medium.adaptiveDepth = 2;
        crowd.setObstacleAvoidanceParams(kMediumAvoidance, &medium);
        dtObstacleAvoidanceParams low = medium;
        low.adaptiveDepth = 1;
        crowd.setObstacleAvoidanceParams(kLowAvoidance, &low);
    }

    /// One agent's parameters. `avoidance`: an AvoidanceType, or a negative value for none.
    static dtCrowdAgentParams AgentParams(float radius, float height, float acceleration, float speed,
                                          int avoidance) {
        dtCrowdAgentParams p{};
        p.radius = std::max(radius, 0.01f);
        p.height = std::max(height, 0.01f);
        p.maxAcceleration = std::max(acceleration, 0.0f);
        p.maxSpeed = std::max(speed, 0.0f);
        p.collisionQueryRange = p.radius * kQueryRadii;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (avoidance >= 0) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = static_cast<unsigned char>(avoidance);
        }
        p.queryFilterType = 0;
        return p;
    }
};

}  // namespace ib
