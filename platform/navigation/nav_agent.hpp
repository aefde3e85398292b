#pragma once
// What a crowd agent is: its handle and its tunable movement parameters.
#include <cstdint>

namespace engine {

// Refers to one agent of one NavCrowd. A handle outlives its agent safely: once the agent is removed
// the crowd treats the handle as absent (its slot's generation has moved on).
struct NavAgentHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names an agent

    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const NavAgentHandle&) const = default;
};

// How hard an agent works at steering around its neighbours; higher costs more time per update.
enum class NavAvoidance : std::uint8_t { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;             // top speed, units/s
    float acceleration = 8.0f;      // units/s², also the braking rate
    float stoppingDistance = 0.0f;  // the agent stops this far (along its path) from its destination
    float angularSpeed = 120.0f;    // how fast the facing turns towards the velocity, degrees/s
    NavAvoidance avoidance = NavAvoidance::High;
    std::uint64_t userData = 0;  // free for the owner (an object id, say); the crowd never reads it
};

}  // namespace engine
