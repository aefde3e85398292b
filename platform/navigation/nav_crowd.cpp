/*
 * Runs a group of agents on a DetourCrowd and keeps its own record of each. A handle leads to a
 * Slot, which holds parameters, destination and status; the slot's crowdIndex points to the Detour
 * agent while one exists. Setters change the slot and pass on what Detour has to know. Update
 * sends changed speed limits, steps the crowd, then copies the results back through ReadBack, so
 * the getters report the state left by the last update or setter and don't query Detour.
 */
#include "platform/navigation/nav_crowd.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/math/scalar.hpp"
#include "platform/navigation/detail/crowd_tuning.hpp"
#include "platform/navigation/detail/navmesh_impl.hpp"

namespace engine {
namespace {

using detail::Float3;
using detail::ToVec3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this ground speed an agent keeps its facing rather than turn towards noise.
constexpr float kTurnMinSpeed = 0.05f;
// Arrival tolerance: the crowd eases into its final point and only gets there asymptotically.
constexpr float kArriveSlack = 0.05f;
constexpr int kMaxCrowdAgents = 4096;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

// Heading in degrees, 0 along +z and 90 along +x. atan2 answers in -180 to 180, so a vector along
// -x gives -90 and comes out as 270.
float YawOf(Vec3 v) {
    float yaw = std::atan2(v.x, v.z) * kRad2Deg;
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

// fmod keeps the sign of its input, so negative results are lifted: 725 becomes 5 and -30 becomes
// 330.
float WrapDegrees(float yaw) {
    yaw = std::fmod(yaw, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

}  // namespace

struct NavCrowd::Impl {
    // State that outlives the Detour agent. An agent is placed in the crowd only while both
    // enabled and joined are true; either flag can take it out, and the slot stays reserved until
    // RemoveAgent.
    struct Slot {
        // Starts at 1 because 0 marks an empty handle.
        std::uint32_t generation = 1;
        bool used = false;
        bool enabled = true;
        bool joined = true;
        bool stopped = false;
        bool onMesh = false;
        bool hasDestination = false;
        bool pending = false;
        bool failed = false;
        bool partial = false;
        bool arrived = false;
        // Index inside Detour, separate from the slot index and liable to change with each Place;
        // -1 means not in the crowd.
        int crowdIndex = -1;
        float appliedSpeed = 0.0f;  // the speed the crowd currently has for it (top speed or a braking cap)
        float yaw = 0.0f;
        float remaining = 0.0f;
        NavAgentParams params;
        Vec3 position, velocity, desiredVelocity, destination;
        dtPolyRef destinationRef = 0;

        bool InCrowd() const { return crowdIndex >= 0; }
    };

    // Detour holds a bare pointer to the mesh, so this shared reference must last as long as the
    // crowd. Being declared earlier, it is destroyed after it.
    std::shared_ptr<const NavMesh> mesh;
    NavCrowdSettings settings;
    detail::DtCrowdPtr crowd;
    std::vector<Slot> slots;
    std::vector<int> freeSlots;
    int count = 0;

    // Three tests guard against stale handles: the index is in range, the slot is in use, and the
    // generation matches. RemoveAgent changes the generation, so an old handle to a reused slot
    // finds nothing.
    Slot* Find(NavAgentHandle h) {
        if (h.IsNone() || h.index >= slots.size()) return nullptr;
        Slot& s = slots[h.index];
        return s.used && s.generation == h.generation ? &s : nullptr;
    }
    const Slot* Find(NavAgentHandle h) const { return const_cast<Impl*>(this)->Find(h); }

    // The mesh point nearest `p` within the snap distance, if any.
    bool Snap(Vec3 p, Vec3& onMesh, dtPolyRef& ref) const {
        // The extents are half sizes of a box, not a radius: a snapDistance of 2 searches 2 units
        // each way along each axis.
        Float3 center(p), extents(Vec3::One() * settings.snapDistance), nearest(p);
        ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(center, extents, crowd->getFilter(0), &ref, nearest);
        if (!ref) return false;
        onMesh = ToVec3(nearest);
        return true;
    }

    // Detour gets appliedSpeed as its top speed, not params.speed; this is how braking caps and
    // stopping reach it.
    dtCrowdAgentParams CrowdParams(const Slot& s) const {
        return detail::MakeCrowdAgentParams(s.params.radius, s.params.height, s.params.acceleration,
                                            s.appliedSpeed, s.params.avoidance);
    }

    // How fast the agent may go now: its top speed, less as it nears its stopping point, so that braking at
    // its acceleration ends there; nothing while stopped or arrived.
    float SpeedCap(const Slot& s) const {
        if (s.stopped) return 0.0f;
        // Without a usable path there is no stopping point to brake for, so the top speed applies.
        if (!s.hasDestination || s.pending || s.failed) return s.params.speed;
        const float left = s.remaining - s.params.stoppingDistance;
        if (s.arrived || left <= 0.0f) return 0.0f;
        // This is v = sqrt(2ad). With acceleration 8 and 0.25 units left the cap is 2 units/s; a
        // top speed of 3.5 is held until about 0.77 units remain.
        return std::fmin(s.params.speed, std::sqrt(2.0f * s.params.acceleration * left));
    }

    // Infinity keeps a path that is still being searched from looking like an arrival to code that
    // compares distances.
    static void MarkPending(Slot& s) {
        s.pending = true;
        s.failed = s.partial = s.arrived = false;
        s.remaining = kInfinity;
    }

    // Sends the destination to the crowd; an agent out of the crowd or off the mesh sends it when it is
    // placed again.
    void RequestTarget(Slot& s) {
        MarkPending(s);
        if (s.InCrowd() && s.onMesh) {
            Float3 target(s.destination);
            crowd->requestMoveTarget(s.crowdIndex, s.destinationRef, target);
        }
    }

    // Puts the agent into the crowd at `p` (pulled onto the mesh when near it).
    void Place(Slot& s, Vec3 p) {
        Vec3 snapped;
        dtPolyRef ref = 0;
        s.onMesh = Snap(p, snapped, ref);
        s.position = s.onMesh ? snapped : p;
        s.velocity = s.desiredVelocity = Vec3::Zero();
        // Has to precede SpeedCap: a leftover arrived flag would give the new agent a cap of zero.
        if (s.hasDestination) MarkPending(s);
        s.appliedSpeed = SpeedCap(s);
        const dtCrowdAgentParams cp = CrowdParams(s);
        Float3 at(s.position);
        s.crowdIndex = crowd->addAgent(at, &cp);
        // addAgent returns a negative index when Detour has no free agent; the slot then lives on
        // outside the crowd.
        if (s.crowdIndex < 0) s.onMesh = false;
        if (s.hasDestination) RequestTarget(s);
    }

    // Position and destination stay in the slot, so a later Place can resume from them.
    void Unplace(Slot& s) {
        if (s.InCrowd()) crowd->removeAgent(s.crowdIndex);
        s.crowdIndex = -1;
        s.velocity = s.desiredVelocity = Vec3::Zero();
    }

    void ApplyParams(Slot& s) {
        s.appliedSpeed = SpeedCap(s);
        if (!s.InCrowd()) return;
        const dtCrowdAgentParams cp = CrowdParams(s);
        crowd->updateAgentParameters(s.crowdIndex, &cp);
    }

    // Path length still to walk, from the corners the crowd steered by this update. Beyond the corners it
    // knows, the straight line to the target stands in for the rest.
    static float DistanceLeft(const dtCrowdAgent& ag, bool& reachesEnd) {
        Vec3 from = ToVec3(ag.npos);
        float d = 0.0f;
        // With no corners the end counts as reached, and the straight line to the target is the
        // whole distance.
        reachesEnd = ag.ncorners == 0;
        for (int i = 0; i < ag.ncorners; ++i) {
            Vec3 c = ToVec3(&ag.cornerVerts[i * 3]);
            d += Vec3::Distance(from, c);
            from = c;
            if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
        }
        // Corners 3 and then 4 units on make 7; if the second isn't the path's end and the target
        // lies 5 beyond it, the result is 12.
        if (!reachesEnd || ag.ncorners == 0) d += Vec3::Distance(from, ToVec3(ag.targetPos));
        return d;
    }

    // Copies one agent's results out of Detour after a step, turns its facing and works out its
    // path status. Call it only for slots in the crowd, since crowdIndex is used unchecked.
    void ReadBack(Slot& s, float dt) {
        const dtCrowdAgent& ag = *crowd->getAgent(s.crowdIndex);
        s.onMesh = ag.state != DT_CROWDAGENT_STATE_INVALID;
        s.position = ToVec3(ag.npos);
        s.velocity = ToVec3(ag.vel);
        s.desiredVelocity = ToVec3(ag.dvel);

        const Vec3 flat{s.velocity.x, 0.0f, s.velocity.z};
        if (flat.Length() > kTurnMinSpeed) {
            // The turn is limited per update: at 120 degrees/s and dt 0.05 it is at most 6
            // degrees, so a quarter turn takes 15 updates.
            const float turn = Clamp(DeltaAngle(s.yaw, YawOf(flat)), -s.params.angularSpeed * dt,
                                     s.params.angularSpeed * dt);
            s.yaw = WrapDegrees(s.yaw + turn);
        }

        if (!s.hasDestination || !s.onMesh) return;
        switch (ag.targetState) {
            case DT_CROWDAGENT_TARGET_REQUESTING:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                // A replan keeps the agent on its old path; only the first answer is awaited.
                if (!ag.targetReplan) return;
                break;
            case DT_CROWDAGENT_TARGET_VALID:
                break;
            default:  // failed, or the target fell off the mesh
                s.pending = false;
                s.failed = true;
                s.remaining = kInfinity;
                s.arrived = false;
                return;
        }
        s.pending = false;
        s.partial = ag.partial;
        bool reachesEnd = false;
        s.remaining = DistanceLeft(ag, reachesEnd);
        // Both conditions count: a near agent whose known corners don't include the end has not
        // arrived. With stoppingDistance 1 the limit is 1.05; the next Update then caps the speed
        // at zero.
        s.arrived = reachesEnd && s.remaining <= s.params.stoppingDistance + kArriveSlack;
    }
};

NavResult<std::unique_ptr<NavCrowd>> NavCrowd::Create(std::shared_ptr<const NavMesh> mesh,
                                                      const NavCrowdSettings& settings) {
    using Result = NavResult<std::unique_ptr<NavCrowd>>;
    if (!mesh) return Result::Fail("NavCrowd::Create: no navigation mesh given");
    if (settings.maxAgents < 1 || settings.maxAgents > kMaxCrowdAgents)
        return Result::Fail("NavCrowd::Create: maxAgents must be between 1 and 4096");
    if (!(settings.maxAgentRadius > 0.0f) || !std::isfinite(settings.maxAgentRadius))
        return Result::Fail("NavCrowd::Create: maxAgentRadius must be a positive number");
    if (!(settings.snapDistance > 0.0f) || !std::isfinite(settings.snapDistance))
        return Result::Fail("NavCrowd::Create: snapDistance must be a positive number");

    auto impl = std::make_unique<Impl>();
    impl->mesh = std::move(mesh);
    impl->settings = settings;
    impl->crowd.reset(dtAllocCrowd());
    if (!impl->crowd || !impl->crowd->init(settings.maxAgents, settings.maxAgentRadius,
                                           detail::NavMeshAccess::Mesh(*impl->mesh)))
        return Result::Fail("NavCrowd::Create: out of memory setting up the crowd");
    // Comes after init, which fills in Detour's default avoidance settings and would overwrite the
    // presets.
    detail::ApplyAvoidancePresets(*impl->crowd);
    impl->slots.resize(static_cast<std::size_t>(settings.maxAgents));
    impl->freeSlots.reserve(static_cast<std::size_t>(settings.maxAgents));
    // Pushed in reverse, so back() hands out slot 0 first; later on, the slot freed last is reused
    // first.
    for (int i = settings.maxAgents - 1; i >= 0; --i) impl->freeSlots.push_back(i);
    return Result::Ok(std::make_unique<NavCrowd>(CreateKey{}, std::move(impl)));
}

NavCrowd::NavCrowd(CreateKey, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
NavCrowd::~NavCrowd() = default;

// Returns an empty string for usable parameters, otherwise a message for the first bad one.
// AddAgent passes the text on, SetParams only reports false.
std::string NavCrowd::CheckParams(const NavAgentParams& p) const {
    char buf[160];
    auto fail = [&](const char* name, float v, const char* rule) {
        std::snprintf(buf, sizeof buf, "navigation agent: %s = %g %s", name, static_cast<double>(v), rule);
        return std::string(buf);
    };
    if (!(p.radius > 0.0f) || !std::isfinite(p.radius)) return fail("radius", p.radius, "must be positive");
    // Detour's neighbour grid and placement box were sized for maxAgentRadius in init, so wider
    // agents are refused.
    if (p.radius > impl_->settings.maxAgentRadius)
        return fail("radius", p.radius, "is wider than the crowd's maxAgentRadius");
    if (!(p.height > 0.0f) || !std::isfinite(p.height)) return fail("height", p.height, "must be positive");
    if (!NonNegative(p.speed)) return fail("speed", p.speed, "must be zero or more");
    if (!NonNegative(p.acceleration)) return fail("acceleration", p.acceleration, "must be zero or more");
    if (!NonNegative(p.stoppingDistance))
        return fail("stoppingDistance", p.stoppingDistance, "must be zero or more");
    if (!NonNegative(p.angularSpeed)) return fail("angularSpeed", p.angularSpeed, "must be zero or more");
    if (static_cast<int>(p.avoidance) > static_cast<int>(NavAvoidance::High))
        return fail("avoidance", static_cast<float>(p.avoidance), "is not a known quality");
    return {};
}

NavResult<NavAgentHandle> NavCrowd::AddAgent(Vec3 position, const NavAgentParams& params) {
    using Result = NavResult<NavAgentHandle>;
    if (!Finite(position)) return Result::Fail("NavCrowd::AddAgent: the position is not a finite number");
    if (std::string err = CheckParams(params); !err.empty())
        return Result::Fail("NavCrowd::AddAgent: " + err);
    if (impl_->freeSlots.empty()) {
        char buf[100];
        std::snprintf(buf, sizeof buf, "NavCrowd::AddAgent: the crowd is full (%d agents)",
                      impl_->settings.maxAgents);
        return Result::Fail(buf);
    }
    // The position, the parameters and the free capacity have been checked by now, so a refused
    // call takes no slot.
    const int index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
    Impl::Slot& s = impl_->slots[static_cast<std::size_t>(index)];
    const std::uint32_t generation = s.generation;
    // Wipes what the previous agent left behind; only the generation carries over, as older
    // handles must stay invalid.
    s = Impl::Slot{};
    s.generation = generation;
    s.used = true;
    s.params = params;
    impl_->Place(s, position);
    ++impl_->count;
    return Result::Ok(NavAgentHandle{static_cast<std::uint32_t>(index), generation});
}

bool NavCrowd::RemoveAgent(NavAgentHandle agent) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    impl_->Unplace(*s);
    s->used = false;
    // Generation 0 never names an agent, so skip it when the counter wraps.
    if (++s->generation == 0) s->generation = 1;
    impl_->freeSlots.push_back(static_cast<int>(agent.index));
    --impl_->count;
    return true;
}

bool NavCrowd::IsValid(NavAgentHandle agent) const {
    return impl_->Find(agent) != nullptr;
}
int NavCrowd::AgentCount() const {
    return impl_->count;
}

bool NavCrowd::SetEnabled(NavAgentHandle agent, bool enabled) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    if (s->enabled == enabled) return true;
    s->enabled = enabled;
    // An agent that has left only records the flag; Rejoin reads it later.
    if (!s->joined) return true;
    if (enabled)
        impl_->Place(*s, s->position);
    else
        impl_->Unplace(*s);
    return true;
}

bool NavCrowd::IsEnabled(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->enabled;
}

// The slot, handle and parameters survive, and AgentCount still includes the agent; Rejoin brings
// it back.
bool NavCrowd::Leave(NavAgentHandle agent) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    s->joined = false;
    impl_->Unplace(*s);
    return true;
}

bool NavCrowd::Rejoin(NavAgentHandle agent, Vec3 position) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !Finite(position)) return false;
    // Drops any current Detour agent before Place overwrites crowdIndex, or it would stay in the
    // crowd with nothing pointing to it.
    if (s->joined) impl_->Unplace(*s);
    s->joined = true;
    // A comeback is a fresh start: whatever the agent was walking to belongs to its previous life.
    s->hasDestination = s->pending = s->failed = s->partial = s->arrived = false;
    s->remaining = 0.0f;
    // A disabled agent only notes the position, where SetEnabled will place it.
    if (s->enabled)
        impl_->Place(*s, position);
    else
        s->position = position;
    return true;
}

bool NavCrowd::HasLeft(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && !s->joined;
}

bool NavCrowd::SetStopped(NavAgentHandle agent, bool stopped) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    if (s->stopped != stopped) {
        s->stopped = stopped;
        impl_->ApplyParams(*s);
    }
    return true;
}

bool NavCrowd::IsStopped(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->stopped;
}

bool NavCrowd::SetDestination(NavAgentHandle agent, Vec3 destination) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !Finite(destination)) return false;
    Vec3 snapped;
    dtPolyRef ref = 0;
    // On a miss the old destination and path stay as they were.
    if (!impl_->Snap(destination, snapped, ref)) return false;
    s->hasDestination = true;
    s->destination = snapped;
    s->destinationRef = ref;
    // Clears arrived before ApplyParams computes the cap, so an agent that had finished gets its
    // top speed back at once, unless it is stopped.
    impl_->RequestTarget(*s);
    impl_->ApplyParams(*s);
    return true;
}

bool NavCrowd::ResetPath(NavAgentHandle agent) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    // These are cleared before ApplyParams, which then lifts any braking cap unless the agent is
    // stopped.
    s->hasDestination = s->pending = s->failed = s->partial = s->arrived = false;
    s->remaining = 0.0f;
    if (s->InCrowd()) impl_->crowd->resetMoveTarget(s->crowdIndex);
    impl_->ApplyParams(*s);
    return true;
}

bool NavCrowd::PlaceAt(NavAgentHandle agent, Vec3 position) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !Finite(position)) return false;
    Vec3 snapped;
    dtPolyRef ref = 0;
    if (!impl_->Snap(position, snapped, ref)) return false;
    if (s->InCrowd()) {
        // DetourCrowd has no teleport: the agent re-enters at the new place with a fresh corridor.
        impl_->Unplace(*s);
        impl_->Place(*s, snapped);
    } else {
        // Out of the crowd there is no Detour agent to move; the point is stored, and SetEnabled
        // starts from it if the agent is still joined.
        s->position = snapped;
        s->onMesh = true;
    }
    return true;
}

bool NavCrowd::SetParams(NavAgentHandle agent, const NavAgentParams& params) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !CheckParams(params).empty()) return false;
    s->params = params;
    impl_->ApplyParams(*s);
    return true;
}

bool NavCrowd::SetSpeed(NavAgentHandle agent, float speed) {
    const Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    // Called every frame by its owner; only a real change reaches the crowd.
    if (s->params.speed == speed) return true;
    // Works on a copy so that SetParams can refuse the value before the slot changes.
    NavAgentParams p = s->params;
    p.speed = speed;
    return SetParams(agent, p);
}

bool NavCrowd::SetAcceleration(NavAgentHandle agent, float acceleration) {
    const Impl::Slot* s = impl_->Find(agent);
    if (!s) return false;
    if (s->params.acceleration == acceleration) return true;
    NavAgentParams p = s->params;
    p.acceleration = acceleration;
    return SetParams(agent, p);
}

bool NavCrowd::SetAngularSpeed(NavAgentHandle agent, float degreesPerSecond) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !NonNegative(degreesPerSecond)) return false;
    // Turning is done in ReadBack from this value and Detour has no part in it, so nothing is sent
    // on.
    s->params.angularSpeed = degreesPerSecond;
    return true;
}

bool NavCrowd::SetStoppingDistance(NavAgentHandle agent, float distance) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !NonNegative(distance)) return false;
    s->params.stoppingDistance = distance;
    // The stopping distance moves the braking point, so the speed cap is worked out again.
    impl_->ApplyParams(*s);
    return true;
}

NavAgentParams NavCrowd::Params(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s ? s->params : NavAgentParams{};
}

Vec3 NavCrowd::Position(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s ? s->position : Vec3::Zero();
}

float NavCrowd::Yaw(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s ? s->yaw : 0.0f;
}

bool NavCrowd::SetYaw(NavAgentHandle agent, float degrees) {
    Impl::Slot* s = impl_->Find(agent);
    if (!s || !std::isfinite(degrees)) return false;
    s->yaw = WrapDegrees(degrees);
    return true;
}

Vec3 NavCrowd::Velocity(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s ? s->velocity : Vec3::Zero();
}

Vec3 NavCrowd::DesiredVelocity(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s ? s->desiredVelocity : Vec3::Zero();
}

Vec3 NavCrowd::Destination(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->hasDestination ? s->destination : Vec3::Zero();
}

bool NavCrowd::HasDestination(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->hasDestination;
}

bool NavCrowd::PathPending(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->hasDestination && s->pending;
}

bool NavCrowd::HasPath(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    // True for a partial path too; IsPathPartial tells the two apart.
    return s && s->hasDestination && !s->pending && !s->failed;
}

bool NavCrowd::IsPathPartial(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->hasDestination && !s->pending && s->partial;
}

float NavCrowd::RemainingDistance(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    // Zero can mean no destination as well as nothing left to walk, and infinity means pending or
    // failed; HasArrived is the clearer test for being there.
    return s && s->hasDestination ? s->remaining : 0.0f;
}

bool NavCrowd::HasArrived(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->hasDestination && s->arrived;
}

bool NavCrowd::IsOnMesh(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s && s->onMesh;
}

std::uint64_t NavCrowd::UserData(NavAgentHandle agent) const {
    const Impl::Slot* s = impl_->Find(agent);
    return s ? s->params.userData : 0;
}

void NavCrowd::Update(float dt) {
    // Zero, negative, NaN and infinite steps are ignored, which leaves the last results in place.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Impl& m = *impl_;
    // Braking caps come from last update's distances; only changed ones go to the crowd.
    for (Impl::Slot& s : m.slots) {
        if (!s.InCrowd()) continue;
        const float cap = m.SpeedCap(s);
        if (cap != s.appliedSpeed) {
            s.appliedSpeed = cap;
            const dtCrowdAgentParams cp = m.CrowdParams(s);
            m.crowd->updateAgentParameters(s.crowdIndex, &cp);
        }
    }
    m.crowd->update(dt, nullptr);
    // Read back only after the step, so the distances found here set the caps of the next update.
    for (Impl::Slot& s : m.slots)
        if (s.InCrowd()) m.ReadBack(s, dt);
}

const NavMesh& NavCrowd::Mesh() const {
    return *impl_->mesh;
}
const NavCrowdSettings& NavCrowd::Settings() const {
    return impl_->settings;
}

}  // namespace engine
