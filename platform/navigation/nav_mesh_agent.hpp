#pragma once
// A navigation-mesh agent on a scene object: while enabled it walks the object along the mesh towards its
// destination, steering around other agents. A disabled agent stands and keeps its place; an agent whose
// object is deactivated (a dead character) leaves the crowd and rejoins where the object reappears.
#include "platform/navigation/nav_agent.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class NavMeshAgent final : public Behaviour {
    ARENA_BEHAVIOUR(NavMeshAgent, Behaviour)
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    bool SetDestination(Vec3 destination);
    void ResetPath();
    Vec3 Destination() const;
    Vec3 Velocity() const;
    Vec3 DesiredVelocity() const;
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    bool IsStopped() const;
    void SetStopped(bool stopped);
    bool IsOnNavMesh() const;
    // Teleports onto the mesh point nearest `position`; false when the mesh is out of reach.
    bool Warp(Vec3 position);
    void SetSpeed(float s);
    void SetAcceleration(float a);
    void SetStoppingDistance(float d);
    NavAgentHandle Handle() const { return handle_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationModule;
    NavAgentParams Params() const;
    void Join();
    NavAgentHandle handle_;
};

}  // namespace engine
