#pragma once
// How agents are configured on DetourCrowd: the steering flags and ranges every agent shares, and the
// avoidance quality presets. Shared with the benchmark so that its bare-library run steers identically.
#include "platform/navigation/detail/detour_ptr.hpp"
#include "platform/navigation/nav_agent.hpp"

namespace engine::detail {

// Fills the crowd's avoidance slots 0..3 with the Low, Medium, Good and High presets.
void ApplyAvoidancePresets(dtCrowd& crowd);

dtCrowdAgentParams MakeCrowdAgentParams(float radius, float height, float acceleration, float speed,
                                        NavAvoidance avoidance);

}  // namespace engine::detail
