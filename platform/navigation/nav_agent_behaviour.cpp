/*
 * Connects a scene object to the crowd reached through the current NavigationModule. Switching on
 * registers the agent and joins the crowd, switching off suspends or withdraws it, and destruction
 * removes it for good. In between, the handle kept by Join is the link: calls that need the crowd
 * look it up through CrowdOf and forward to it, and fall back to a default when there is no
 * module, crowd or handle.
 */
#include "platform/navigation/nav_agent_behaviour.hpp"

#include <limits>

#include "platform/core/log.hpp"
#include "platform/navigation/navigation_module.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
// Looks the crowd up afresh on each call instead of caching a pointer. A handle that is set but
// stale still yields the crowd, whose own lookup then rejects it.
NavCrowd* CrowdOf(const NavAgent& a) {
    NavigationModule* m = NavigationModule::Current();
    return m && !a.Handle().IsNone() ? m->Crowd() : nullptr;
}
}  // namespace

void NavAgent::Reflect(TypeBuilder<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed, kRangeNotNegative)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius, kRangePositive)
        .Field("height", &NavAgent::height, kRangePositive)
        .Field("updateRotation", &NavAgent::updateRotation);
}

NavAgentParams NavAgent::Params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.angularSpeed = angularSpeed;
    // Slot in the upper half, generation in the lower: slot 3 with generation 2 gives 12884901890.
    p.userData = (uint64_t(Id().slot) << 32) | Id().generation;
    return p;
}

void NavAgent::Join() {
    NavigationModule* m = NavigationModule::Current();
    if (!m || !m->Crowd()) return;
    NavCrowd& crowd = *m->Crowd();
    // A handle the crowd still knows means the slot was kept: after Leave it rejoins at the
    // object's present position, after a plain disable it resumes with its destination. An unknown
    // handle falls through and gets a new agent.
    if (!handle_.IsNone() && crowd.IsValid(handle_)) {
        if (crowd.HasLeft(handle_)) {
            crowd.Rejoin(handle_, Obj().Position());
        } else {
            crowd.SetEnabled(handle_, true);
        }
        return;
    }
    auto added = crowd.AddAgent(Obj().Position(), Params());
    if (!added) {
        Log::Error("NavAgent on '" + Obj().Name() + "': " + added.error);
        return;
    }
    handle_ = added.value;
    // A new slot faces 0 degrees, so the object's heading is copied in for the crowd to turn from.
    crowd.SetYaw(handle_, Obj().EulerAngles().y);
}

void NavAgent::OnSwitchedOn() {
    if (NavigationModule* m = NavigationModule::Current()) {
        m->Register(*this);
        Join();
    }
}

void NavAgent::OnSwitchedOff() {
    NavCrowd* crowd = CrowdOf(*this);
    if (!crowd) return;
    // A deactivated object (a dead character) leaves the crowd; a disabled agent stands where it is.
    if (!Obj().ActiveInTree()) {
        crowd->Leave(handle_);
    } else {
        crowd->SetEnabled(handle_, false);
    }
}

void NavAgent::OnDestroyed() {
    if (NavigationModule* m = NavigationModule::Current()) {
        // Removal comes before the handle is cleared, because CrowdOf returns null for an empty
        // handle.
        if (NavCrowd* crowd = CrowdOf(*this)) crowd->RemoveAgent(handle_);
        m->Unregister(*this);
    }
    handle_ = {};
}

Vec3 NavAgent::Position() const {
    return Obj().Position();
}

bool NavAgent::SetDestination(Vec3 destination) {
    NavCrowd* c = CrowdOf(*this);
    return c && c->SetDestination(handle_, destination);
}
void NavAgent::ResetPath() {
    if (NavCrowd* c = CrowdOf(*this)) c->ResetPath(handle_);
}
Vec3 NavAgent::Destination() const {
    NavCrowd* c = CrowdOf(*this);
    return c ? c->Destination(handle_) : Obj().Position();
}
Vec3 NavAgent::Velocity() const {
    NavCrowd* c = CrowdOf(*this);
    return c && IsLive() ? c->Velocity(handle_) : Vec3{};
}
Vec3 NavAgent::DesiredVelocity() const {
    NavCrowd* c = CrowdOf(*this);
    return c ? c->DesiredVelocity(handle_) : Vec3{};
}
float NavAgent::RemainingDistance() const {
    NavCrowd* c = CrowdOf(*this);
    return c ? c->RemainingDistance(handle_) : std::numeric_limits<float>::infinity();
}
bool NavAgent::PathPending() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->PathPending(handle_);
}
bool NavAgent::HasPath() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->HasPath(handle_);
}
bool NavAgent::IsStopped() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->IsStopped(handle_);
}
void NavAgent::SetStopped(bool stopped) {
    if (NavCrowd* c = CrowdOf(*this)) c->SetStopped(handle_, stopped);
}
bool NavAgent::IsOnMesh() const {
    NavCrowd* c = CrowdOf(*this);
    return c && c->IsOnMesh(handle_);
}
bool NavAgent::PlaceAt(Vec3 position) {
    NavCrowd* c = CrowdOf(*this);
    if (!c || !c->PlaceAt(handle_, position)) return false;
    // The crowd may have pulled the point onto the mesh, so the object takes the crowd's position
    // and not the requested one.
    Obj().JumpTo(c->Position(handle_));
    return true;
}
void NavAgent::SetSpeed(float s) {
    // The field is written first so that, with no agent yet, Join still passes the new value
    // through Params.
    speed = s;
    if (NavCrowd* c = CrowdOf(*this)) c->SetSpeed(handle_, s);
}
void NavAgent::SetAcceleration(float a) {
    acceleration = a;
    if (NavCrowd* c = CrowdOf(*this)) c->SetAcceleration(handle_, a);
}
void NavAgent::SetStoppingDistance(float d) {
    stoppingDistance = d;
    if (NavCrowd* c = CrowdOf(*this)) c->SetStoppingDistance(handle_, d);
}

}  // namespace engine
