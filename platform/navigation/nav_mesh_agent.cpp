/*
 * Connects a scene object's agent to the crowd of the current NavigationModule. OnEnable registers
 * the agent and Join gives it a handle; the crowd calls outside Join go through CrowdOf, which
 * yields null without a module, a handle or a crowd, so callers get a fallback value instead. The
 * tuning fields hold the lasting values and the crowd holds a copy, handed over when the agent is
 * added and updated by the setters.
 */
#include "platform/navigation/nav_mesh_agent.hpp"

#include <limits>

#include "platform/core/log.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
NavCrowd* CrowdOf(const NavMeshAgent& a) {
    NavigationModule* m = NavigationModule::Current();
    return m && !a.Handle().IsNone() ? m->Crowd() : nullptr;
}
}  // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed, kRangeNotNegative)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius, kRangePositive)
        .Field("height", &NavMeshAgent::height, kRangePositive)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

// Join passes this set only when it adds an agent, so a field written directly later does not
// reach an agent already in the crowd; speed, acceleration and stopping distance have setters that
// do both.
NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.angularSpeed = angularSpeed;
    // Packs the object's id into one number, slot in the upper 32 bits and generation in the
    // lower: slot 5, generation 2 gives 21474836482. The cast comes before the shift so that the
    // slot's bits are kept.
    p.userData = (uint64_t(Id().slot) << 32) | Id().generation;
    return p;
}

// Brings the agent into the crowd by one of three ways: a known agent that left is rejoined at the
// object's position, one that was only disabled is enabled again, and one without a valid handle
// is added anew.
void NavMeshAgent::Join() {
    NavigationModule* m = NavigationModule::Current();
    if (!m || !m->Crowd()) return;
    NavCrowd& crowd = *m->Crowd();
    if (!handle_.IsNone() && crowd.IsValid(handle_)) {
        if (crowd.HasLeft(handle_)) {
            crowd.Rejoin(handle_, Obj().Position());
        } else {
            crowd.SetEnabled(handle_, true);
        }
        return;
    }
    auto added = crowd.AddAgent(Obj().Position(), Params());
    // On refusal the handle stays empty, so queries return their fallbacks until a later enable or
    // bake tries again.
    if (!added) {
        Log::Error("NavMeshAgent on '" + Obj().Name() + "': " + added.error);
        return;
    }
    handle_ = added.value;
    // AddAgent takes no facing; without this the module's next step would turn the object to the
    // crowd's yaw rather than keep its own.
    crowd.SetYaw(handle_, Obj().EulerAngles().y);
}

void NavMeshAgent::OnEnable() {
    if (NavigationModule* m = NavigationModule::Current()) {
        // Registration comes first and does not depend on a crowd: if none exists yet, Join does
        // nothing and a later Bake joins the registered agent.
        m->Register(*this);
        Join();
    }
}

void NavMeshAgent::OnDisable() {
    NavCrowd* crowd = CrowdOf(*this);
    if (!crowd) return;
    // A deactivated object (a dead character) leaves the crowd; a disabled agent stands where it is.
    if (!Obj().ActiveInHierarchy()) {
        crowd->Leave(handle_);
    } else {
        crowd->SetEnabled(handle_, false);
    }
}

void NavMeshAgent::OnDestroy() {
    if (NavigationModule* m = NavigationModule::Current()) {
        // The agent is removed while handle_ is still set, since CrowdOf returns null for an empty
        // handle.
        if (NavCrowd* crowd = CrowdOf(*this)) crowd->RemoveAgent(handle_);
        m->Unregister(*this);
    }
    handle_ = {};
}

Vec3 NavMeshAgent::Position() const {
    return Obj().Position();
}

bool NavMeshAgent::SetDestination(Vec3 destination) {
    NavCrowd* c = CrowdOf(*this);
    return c && c->SetDestination(handle_, destination);
}
void NavMeshAgent::ResetPath() {
    if (NavCrowd* c = CrowdOf(*this)) c->ResetPath(handle_);
}
Vec3 NavMeshAgent::Destination() const {
    NavCrowd* c = CrowdOf(*this);
    return c ? c->Destination(handle_) : Obj().Position();
}
Vec3 NavMeshAgent::Velocity() const {
    NavCrowd* c = CrowdOf(*this);
    // A disabled agent reports zero here, whatever the crowd still holds for it.
    return c && IsActiveAndEnabled() ? c->Velocity(handle_) : Vec3{};
}
Vec3 NavMeshAgent::DesiredVelocity() const {
    NavCrowd* c = CrowdOf(*this);
    return c ? c->DesiredVelocity(handle_) : Vec3{};
}
float NavMeshAgent::RemainingDistance() const {
    NavCrowd* c = CrowdOf(*this);
    // Infinity rather than 0 without a crowd, so a test against the stopping distance does not
    // read as arrival.
    return c ? c->RemainingDistance(handle_) : std::numeric_limits<float>::infinity();
}
bool NavMeshAgent::PathPending() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->PathPending(handle_);
}
bool NavMeshAgent::HasPath() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->HasPath(handle_);
}
bool NavMeshAgent::IsStopped() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->IsStopped(handle_);
}
void NavMeshAgent::SetStopped(bool stopped) {
    if (NavCrowd* c = CrowdOf(*this)) c->SetStopped(handle_, stopped);
}
bool NavMeshAgent::IsOnMesh() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->IsOnMesh(handle_);
}
bool NavMeshAgent::Warp(Vec3 position) {
    NavCrowd* c = CrowdOf(*this);
    if (!c || !c->Warp(handle_, position)) return false;
    Obj().SetPosition(c->Position(handle_));
    return true;
}
void NavMeshAgent::SetSpeed(float s) {
    // Stored even without a crowd, so that Params() supplies the new value when the agent is
    // added.
    speed = s;
    if (NavCrowd* c = CrowdOf(*this)) c->SetSpeed(handle_, s);
}
void NavMeshAgent::SetAcceleration(float a) {
    acceleration = a;
    if (NavCrowd* c = CrowdOf(*this)) c->SetAcceleration(handle_, a);
}
void NavMeshAgent::SetStoppingDistance(float d) {
    stoppingDistance = d;
    if (NavCrowd* c = CrowdOf(*this)) c->SetStoppingDistance(handle_, d);
}

}  // namespace engine
