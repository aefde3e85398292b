#pragma once
// A navigation-mesh agent on a scene object: while enabled it walks the object along the mesh towards its
// destination, steering around other agents. A disabled agent stands and keeps its place; an agent whose
// object is deactivated (a dead character) leaves the crowd and rejoins where the object reappears.
// Behaviour-tree movement tasks drive it through NavAgentControl.
#include "platform/ai/nav_agent_control.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class NavAgent final : public Behaviour, public NavAgentControl {
    ARENA_BEHAVIOUR(NavAgent, Behaviour)
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    static void Reflect(TypeBuilder<NavAgent>& t);

    Vec3 Position() const override;
    bool SetDestination(Vec3 destination) override;
    void ResetPath() override;
    void Stop() override { SetStopped(true); }
    void Resume() override { SetStopped(false); }
    bool IsStopped() const override;
    float RemainingDistance() const override;
    bool PathPending() const override;
    float StoppingDistance() const override { return stoppingDistance; }
    Vec3 Velocity() const override;
    float Speed() const override { return speed; }
    void SetSpeed(float s) override;
    // Teleports onto the mesh point nearest `position`; false when the mesh is out of reach.
    bool PlaceAt(Vec3 position) override;
    bool IsOnMesh() const override;

    Vec3 Destination() const;
    Vec3 DesiredVelocity() const;
    bool HasPath() const;
    void SetStopped(bool stopped);
    void SetAcceleration(float a);
    void SetStoppingDistance(float d);
    NavAgentHandle Handle() const { return handle_; }

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;
    void OnDestroyed() override;

private:
    friend class NavigationModule;
    NavAgentParams Params() const;
    void Join();
    NavAgentHandle handle_;
};

}  // namespace engine
