#pragma once
// What a behaviour tree's movement tasks drive: the navigation agent on the tree's object. The agent
// behaviour implements this next to being a Behaviour, so the tasks find it with GetBehaviour.
#include "platform/math/vec3.hpp"

namespace engine {

class NavAgentControl {
public:
    virtual ~NavAgentControl() = default;

    virtual Vec3 Position() const = 0;
    // Asks for a path; false when the point cannot be reached (the previous destination is then kept).
    virtual bool SetDestination(Vec3 destination) = 0;
    // Forgets the destination; the agent brakes to a stand.
    virtual void ResetPath() = 0;
    // Brakes to a stand but keeps the path; Resume walks on.
    virtual void Stop() = 0;
    virtual void Resume() = 0;
    virtual bool IsStopped() const = 0;
    // Distance left along the path: 0 with no destination, infinity while the path is pending.
    virtual float RemainingDistance() const = 0;
    virtual bool PathPending() const = 0;
    virtual float StoppingDistance() const = 0;
    virtual Vec3 Velocity() const = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual bool PlaceAt(Vec3 position) = 0;
    virtual bool IsOnMesh() const = 0;
};

}  // namespace engine
