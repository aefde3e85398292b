/*
 * Chooses a point once, at the start, and afterwards only watches the walk there. OnStart takes
 * the agent, sets the deadline and has Choose try up to four points; OnUpdate fails if none was
 * accepted, and OnEnd lets go of the agent.
 */
#include "combat/ai/flank_target.hpp"

#include <algorithm>

#include "combat/ai/sight.hpp"
#include "combat/player.hpp"
#include "platform/ai/nav_agent_control.hpp"
#include "platform/core/random.hpp"
#include "platform/math/quat.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

namespace {
// An empty reference and an inactive object both answer null, so callers treat either as a lost
// target.
const engine::SceneObject* Live(const engine::Ref<engine::SceneObject>& r) {
    const engine::SceneObject* o = r.Get();
    return o && o->ActiveInTree() ? o : nullptr;
}
}  // namespace

void FlankTarget::Bind(engine::TaskBinder& b) {
    b.Field("target", target);
    b.Field("minDistance", minDistance, 2.0f);
    b.Field("maxDistance", maxDistance, 10.0f);
    b.Field("arc", arc, 60.0f);
    b.Field("needSight", needSight, true);
    b.Field("eyeHeight", eyeHeight, 1.2f);
    b.Field("arriveDistance", arriveDistance, 0.6f);
    b.Field("timeout", timeout, 3.0f);
    b.Field("stopOnEnd", stopOnEnd, false);
}

void FlankTarget::OnStart() {
    agent_ = Agent();
    if (agent_) agent_->Resume();
    until_ = engine::Time::GameTimeAsDouble() + timeout.Get();
    chosen_ = agent_ != nullptr && Choose();
}

bool FlankTarget::Choose() {
    const engine::SceneObject* t = Live(target.Get());
    if (t == nullptr) return false;
    const engine::Vec3 center = t->Position();
    const engine::Vec3 from = agent_->Position();
    engine::Vec3 bearing = from - center;
    bearing.y = 0.0f;
    const float distance = bearing.Length();
    // Standing on the target leaves no bearing to normalise, so a fixed direction stands in and
    // the division by zero is avoided.
    bearing = distance > 1e-3f ? bearing / distance : engine::Vec3::Right();
    const float lo = minDistance.Get();
    // std::clamp needs its upper bound no lower than its lower one, which the inner max ensures.
    // With 2 and 10, a bot 15 away circles at 10.
    const float radius = std::clamp(distance, lo, std::max(lo, maxDistance.Get()));
    const Player* self = Obj().GetBehaviour<Player>();
    const engine::LayerMask blockers = self ? self->RayObstacleMask : engine::LayerMask{};

    // Either side first with even odds, so bots that share a target spread out instead of queueing.
    const float side = engine::Random::Value() < 0.5f ? 1.0f : -1.0f;
    const float a = arc.Get();
    // With an arc of 60 and side 1 the turns tried are 60, -60, 120 and -120 degrees, so the wider
    // ones are used only when both nearer ones fail.
    for (float turn : {side * a, -side * a, side * 2.0f * a, -side * 2.0f * a}) {
        const engine::Vec3 point =
            center + (engine::Quat::AngleAxis(turn, engine::Vec3::Up()) * bearing) * radius;
        if (needSight.Get() && !ClearSight(point, center, eyeHeight.Get(), blockers)) continue;
        // Comes after the sight test, so the agent is only ever sent towards a point that passed
        // it.
        if (!agent_->SetDestination(point)) continue;
        destination_ = point;
        return true;
    }
    return false;
}

engine::TaskStatus FlankTarget::OnUpdate() {
    // chosen_ is true only when an agent was found, which is why agent_ is used unchecked below.
    if (!chosen_ || Live(target.Get()) == nullptr) return engine::TaskStatus::Failure;
    engine::Vec3 left = destination_ - agent_->Position();
    left.y = 0.0f;
    if (left.Length() <= arriveDistance.Get()) return engine::TaskStatus::Success;
    if (!agent_->PathPending() && agent_->RemainingDistance() <= agent_->StoppingDistance() + 0.1f)
        return engine::TaskStatus::Success;  // as near as the mesh lets it get
    if (engine::Time::GameTimeAsDouble() >= until_) return engine::TaskStatus::Success;
    return engine::TaskStatus::Running;
}

void FlankTarget::OnEnd() {
    if (agent_ && stopOnEnd.Get()) agent_->Stop();
    agent_ = nullptr;
}
