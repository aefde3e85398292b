#pragma once
// Agents that walk a NavMesh together, steering around each other (DetourCrowd underneath). The crowd is
// stepped once per frame with Update(dt); afterwards each agent's Position() and Yaw() are what its
// object's transform should show.
//
// An agent is addressed by a NavAgentHandle. A stale handle (its agent removed) is absent: setters return
// false and getters return neutral values (zero vectors, false, 0). Nothing here throws, and once the
// crowd exists only a refused AddAgent allocates (its message), so all of it may be called every frame.
//
// Run states of an agent:
//  - enabled and joined: in the crowd, walking;
//  - disabled (SetEnabled(false)): stands where it is, out of the crowd (others walk through its spot);
//    re-enabling puts it back there and it carries on to its destination;
//  - left (Leave): its object is inactive, e.g. dead; Rejoin(position) puts it back where the object
//    reappears, with no destination;
//  - stopped (SetStopped(true)): stays in the crowd and keeps its path but brakes to a stand; resuming
//    walks on.
#include <memory>

#include "platform/math/vec3.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_result.hpp"
#include "platform/navigation/navmesh.hpp"

namespace engine {

struct NavCrowdSettings {
    int maxAgents = 128;
    float maxAgentRadius = 1.0f;  // the widest agent the crowd takes
    // How far from the mesh a spawn, warp or destination may lie and still be pulled onto it.
    float snapDistance = 4.0f;
};

class NavCrowd {
    struct Impl;

public:
    static NavResult<std::unique_ptr<NavCrowd>> Create(std::shared_ptr<const NavMesh> mesh,
                                                       const NavCrowdSettings& settings = {});
    // Only Create can make one; the key keeps the constructor usable by make_unique.
    class CreateKey {
        friend class NavCrowd;
        CreateKey() = default;
    };
    NavCrowd(CreateKey, std::unique_ptr<Impl> impl);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Adds an enabled agent at the mesh point nearest `position`. An agent farther than snapDistance from
    // the mesh is still added but stands off the mesh (IsOnMesh false) until warped onto it.
    NavResult<NavAgentHandle> AddAgent(Vec3 position, const NavAgentParams& params = {});
    bool RemoveAgent(NavAgentHandle agent);
    bool IsValid(NavAgentHandle agent) const;
    int AgentCount() const;
    // Why a parameter set would be refused, or empty when it is fine.
    std::string CheckParams(const NavAgentParams& params) const;

    bool SetEnabled(NavAgentHandle agent, bool enabled);
    bool IsEnabled(NavAgentHandle agent) const;
    bool Leave(NavAgentHandle agent);
    bool Rejoin(NavAgentHandle agent, Vec3 position);
    bool HasLeft(NavAgentHandle agent) const;
    bool SetStopped(NavAgentHandle agent, bool stopped);
    bool IsStopped(NavAgentHandle agent) const;

    // Asks for a path to the mesh point nearest `destination`; false when there is none within
    // snapDistance (the previous destination is then kept). The path is pending until a later Update.
    bool SetDestination(NavAgentHandle agent, Vec3 destination);
    // Forgets the destination; the agent brakes to a stand.
    bool ResetPath(NavAgentHandle agent);
    // Teleports to the mesh point nearest `position` (a point inside a wall lands beside it), with no
    // velocity; the agent keeps its destination. False, and no move, when the mesh is out of reach.
    bool PlaceAt(NavAgentHandle agent, Vec3 position);

    bool SetParams(NavAgentHandle agent, const NavAgentParams& params);
    bool SetSpeed(NavAgentHandle agent, float speed);
    bool SetAcceleration(NavAgentHandle agent, float acceleration);
    bool SetAngularSpeed(NavAgentHandle agent, float degreesPerSecond);
    bool SetStoppingDistance(NavAgentHandle agent, float distance);
    NavAgentParams Params(NavAgentHandle agent) const;

    Vec3 Position(NavAgentHandle agent) const;
    // Facing about the y axis in degrees, 0 along +z and 90 along +x, in [0, 360).
    float Yaw(NavAgentHandle agent) const;
    bool SetYaw(NavAgentHandle agent, float degrees);
    Vec3 Velocity(NavAgentHandle agent) const;
    // The velocity the agent steers for before avoidance and acceleration limits.
    Vec3 DesiredVelocity(NavAgentHandle agent) const;
    Vec3 Destination(NavAgentHandle agent) const;
    bool HasDestination(NavAgentHandle agent) const;
    bool PathPending(NavAgentHandle agent) const;
    bool HasPath(NavAgentHandle agent) const;
    // True when the path ends short of the destination because the destination cannot be reached.
    bool IsPathPartial(NavAgentHandle agent) const;
    // Distance left along the path; 0 with no destination, infinity while the path is pending or failed.
    float RemainingDistance(NavAgentHandle agent) const;
    // Within stopping distance of the end of its path.
    bool HasArrived(NavAgentHandle agent) const;
    bool IsOnMesh(NavAgentHandle agent) const;
    std::uint64_t UserData(NavAgentHandle agent) const;

    // Steps every agent in the crowd by dt seconds of game time.
    void Update(float dt);

    const NavMesh& Mesh() const;
    const NavCrowdSettings& Settings() const;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
