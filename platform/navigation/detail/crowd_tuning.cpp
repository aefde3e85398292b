#include "platform/navigation/detail/crowd_tuning.hpp"

namespace engine::detail {

void ApplyAvoidancePresets(dtCrowd& crowd) {
    struct Preset {
        unsigned char divs, rings, depth;
    };
    // Adaptive sampling: more directions, rings and refinement steps find gaps in a crowd better and
    // cost more per agent (from about 11 samples for Low to 66 for High).
    static constexpr Preset kPresets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = kPresets[i].divs;
        params.adaptiveRings = kPresets[i].rings;
        params.adaptiveDepth = kPresets[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

dtCrowdAgentParams MakeCrowdAgentParams(float radius, float height, float acceleration, float speed,
                                        NavAvoidance avoidance) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Neighbours and walls are looked for within a dozen radii; paths are shortcut within thirty.
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoidance != NavAvoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
    }
    p.queryFilterType = 0;
    return p;
}

}  // namespace engine::detail
