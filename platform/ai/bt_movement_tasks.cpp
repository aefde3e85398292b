/*
 * Tasks that walk an object's navigation agent towards, around or away from a target, let it roam,
 * pick the nearest object of a list, or wait. The tree binds a task's fields once, then calls
 * OnStart, OnUpdate for as long as it answers Running, and OnEnd. The walking tasks share a base
 * that fetches the agent in OnStart and drops it in OnEnd; they remember between ticks whether
 * they have aimed, so a new path is requested only when needed. A pick reaches a walking task
 * through a variable that both are bound to.
 */
#include "platform/ai/bt_movement_tasks.hpp"

#include <cmath>
#include <limits>

#include "platform/ai/nav_agent_control.hpp"
#include "platform/core/random.hpp"
#include "platform/math/quat.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"

namespace engine {
namespace {

// Treats an object that is inactive in the tree like one that is gone, so callers need only one
// null test.
SceneObject* Live(const Ref<SceneObject>& r) {
    SceneObject* o = r.Get();
    return o && o->ActiveInTree() ? o : nullptr;
}

// Shared by the tasks that walk towards or away from something.
class MovementTask : public Task {
protected:
    SharedVar<bool> stopOnEnd;
    // Held only from OnStart to OnEnd, and null when the object has no agent, so each walking
    // OnUpdate tests it first.
    NavAgentControl* agent = nullptr;

    // Every derived Bind has to call this: OnEnd reads stopOnEnd, and Get on an unbound field
    // dereferences a null pointer.
    void BindMovement(TaskBinder& b) { b.Field("stopOnEnd", stopOnEnd, true); }
    void OnStart() override {
        agent = Agent();
        // An earlier task's OnEnd may have left the agent stopped, which lasts until Resume.
        if (agent) agent->Resume();
    }
    void OnEnd() override {
        // With stopOnEnd false the agent keeps walking to its last destination after the task
        // ends.
        if (agent && stopOnEnd.Get()) agent->Stop();
        agent = nullptr;
    }
    // The 0.1 of slack accepts an agent that brakes just short: a stopping distance of 0.5 counts
    // as arrived from 0.6 down. With no destination the remaining distance is 0, which also
    // passes, so callers first check that they have aimed.
    bool Arrived() const {
        return !agent->PathPending() && agent->RemainingDistance() <= agent->StoppingDistance() + 0.1f;
    }
};

class MoveToObject final : public MovementTask {
public:
    void Bind(TaskBinder& b) override {
        b.Field("target", target);
        b.Field("arriveDistance", arriveDistance, 0.5f);
        b.Field("repathDistance", repathDistance, 0.5f);
        BindMovement(b);
    }
    void OnStart() override {
        MovementTask::OnStart();
        // aim_ may still hold the goal of an earlier run; clearing the flag forces a path request
        // on the first update.
        aimed_ = false;
    }
    TaskStatus OnUpdate() override {
        SceneObject* t = Live(target.Get());
        if (!agent || !t) return TaskStatus::Failure;
        Vec3 goal = t->Position();
        // Straight-line distance with height included, not path length. Testing it before the path
        // request lets an agent that is already close succeed without moving.
        if (Vec3::Distance(agent->Position(), goal) <= arriveDistance.Get()) return TaskStatus::Success;
        // Drift is measured from the last aim, not from the last tick, so slow movement adds up.
        // With repathDistance 0.5, a target 0.4 from the aim keeps the path and one 0.6 away gets
        // a new one.
        if (!aimed_ || Vec3::Distance(goal, aim_) > repathDistance.Get()) {
            if (!agent->SetDestination(goal)) return TaskStatus::Failure;
            aim_ = goal;
            aimed_ = true;
        }
        return TaskStatus::Running;
    }

private:
    SharedVar<Ref<SceneObject>> target;
    SharedVar<float> arriveDistance, repathDistance;
    Vec3 aim_;
    bool aimed_ = false;
};

class MoveWithinDistance final : public MovementTask {
public:
    void Bind(TaskBinder& b) override {
        b.Field("target", target);
        b.Field("minDistance", minDistance, 2.0f);
        b.Field("maxDistance", maxDistance, 10.0f);
        b.Field("repathDistance", repathDistance, 0.5f);
        BindMovement(b);
    }
    void OnStart() override {
        MovementTask::OnStart();
        aimed_ = false;
    }
    TaskStatus OnUpdate() override {
        SceneObject* t = Live(target.Get());
        if (!agent || !t) return TaskStatus::Failure;
        const Vec3 center = t->Position();
        const Vec3 from = agent->Position();
        const float d = Vec3::Distance(from, center);
        const float lo = minDistance.Get(), hi = maxDistance.Get();
        if (d >= lo && d <= hi) return TaskStatus::Success;
        if (aimed_ && Vec3::Distance(center, aimedAt_) <= repathDistance.Get()) return TaskStatus::Running;
        // One formula serves both directions, because the goal lies on the agent's side of the
        // target. With a range of 2 to 10, an agent at distance 1 or 12 heads for distance 6. An
        // agent directly above or on the target gives no direction, so a fixed one stands in.
        Vec3 away = from - center;
        away.y = 0.0f;
        away = away.SqrLength() > 1e-6f ? away.Normalized() : Vec3::Right();
        if (!agent->SetDestination(center + away * ((lo + hi) * 0.5f))) return TaskStatus::Failure;
        aimedAt_ = center;
        aimed_ = true;
        return TaskStatus::Running;
    }

private:
    SharedVar<Ref<SceneObject>> target;
    SharedVar<float> minDistance, maxDistance, repathDistance;
    Vec3 aimedAt_;
    bool aimed_ = false;
};

class Flee final : public MovementTask {
public:
    void Bind(TaskBinder& b) override {
        b.Field("target", target);
        b.Field("fleedDistance", fleedDistance, 20.0f);
        b.Field("lookAheadDistance", lookAhead, 5.0f);
        BindMovement(b);
    }
    void OnStart() override {
        MovementTask::OnStart();
        aimed_ = false;
    }
    TaskStatus OnUpdate() override {
        SceneObject* t = Live(target.Get());
        if (!agent || !t) return TaskStatus::Failure;
        const Vec3 from = agent->Position();
        Vec3 away = from - t->Position();
        if (away.Length() >= fleedDistance.Get()) return TaskStatus::Success;
        // Fleeing goes in legs, each aimed afresh from the target's current place. On open ground
        // with a still target, an agent starting 8 away with the defaults passes 13 and 18 and
        // succeeds at 20, during its third leg.
        if (aimed_ && !Arrived()) return TaskStatus::Running;
        away.y = 0.0f;
        away = away.SqrLength() > 1e-6f ? away.Normalized() : Vec3::Forward();
        // Straight away first, then ever wider turns to either side.
        for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f}) {
            Vec3 dir = Quat::AngleAxis(turn, Vec3::Up()) * away;
            if (agent->SetDestination(from + dir * lookAhead.Get())) {
                aimed_ = true;
                return TaskStatus::Running;
            }
        }
        return TaskStatus::Failure;
    }

private:
    SharedVar<Ref<SceneObject>> target;
    SharedVar<float> fleedDistance, lookAhead;
    bool aimed_ = false;
};

// Cycles through pause, choice of a point and walk. walking_ marks a leg under way, and a negative
// pauseUntil_ means that no pause has been drawn yet. It answers Running or, without an agent,
// Failure, so it does not finish by itself.
class Wander final : public MovementTask {
public:
    void Bind(TaskBinder& b) override {
        b.Field("minDistance", minDistance, 2.0f);
        b.Field("maxDistance", maxDistance, 10.0f);
        b.Field("wanderRate", wanderRate, 60.0f);
        b.Field("minPause", minPause, 0.0f);
        b.Field("maxPause", maxPause, 0.0f);
        b.Field("tries", tries, 5);
        BindMovement(b);
    }
    void OnStart() override {
        MovementTask::OnStart();
        walking_ = false;
        pauseUntil_ = -1.0;
    }
    TaskStatus OnUpdate() override {
        if (!agent) return TaskStatus::Failure;
        if (walking_ && !Arrived()) return TaskStatus::Running;
        const double now = Time::GameTimeAsDouble();
        // Taken on arrival and on the first update, so a pause also precedes the first leg. The
        // end time then stays set, which keeps later ticks from drawing again. With both pauses 0
        // the test below passes in the same tick.
        if (walking_ || pauseUntil_ < 0.0) {
            walking_ = false;
            pauseUntil_ = now + Random::Range(minPause.Get(), std::fmax(minPause.Get(), maxPause.Get()));
        }
        if (now < pauseUntil_) return TaskStatus::Running;
        Vec3 heading = agent->Velocity();
        heading.y = 0.0f;
        // A standing agent has no direction of travel, so the object's facing is used, then a
        // world axis if that facing is vertical.
        if (heading.SqrLength() < 1e-6f) heading = Obj().Forward();
        heading.y = 0.0f;
        heading = heading.SqrLength() > 1e-6f ? heading.Normalized() : Vec3::Forward();
        for (int i = 0; i < tries.Get(); ++i) {
            Vec3 dir =
                Quat::AngleAxis(Random::Range(-wanderRate.Get(), wanderRate.Get()), Vec3::Up()) * heading;
            float distance =
                Random::Range(minDistance.Get(), std::fmax(minDistance.Get(), maxDistance.Get()));
            if (agent->SetDestination(agent->Position() + dir * distance)) {
                walking_ = true;
                pauseUntil_ = -1.0;
                break;
            }
            // The flip carries over to the next try, so the tries alternate between ahead and
            // behind, each within wanderRate degrees.
            heading = -heading;  // blocked ahead: try behind
        }
        // Finding no reachable point is not a failure: pauseUntil_ has already passed, so the next
        // tick tries again without a new pause.
        return TaskStatus::Running;
    }

private:
    SharedVar<float> minDistance, maxDistance, wanderRate, minPause, maxPause;
    SharedVar<int32_t> tries;
    bool walking_ = false;
    double pauseUntil_ = -1.0;
};

class PickNearest final : public Task {
public:
    void Bind(TaskBinder& b) override {
        b.Field("list", list);
        b.Field("result", result);
        b.Field("maxDistance", maxDistance, 0.0f);
    }
    TaskStatus OnUpdate() override {
        const SceneObject& self = Obj();
        const Vec3 from = Agent() ? Agent()->Position() : self.Position();
        const float limit =
            maxDistance.Get() > 0.0f ? maxDistance.Get() : std::numeric_limits<float>::infinity();
        SceneObject* best = nullptr;
        // Squared distances are compared, so a maxDistance of 10 admits up to 100 inclusive; an
        // infinite limit stays infinite when squared.
        float bestSqr = limit * limit;
        for (const Ref<SceneObject>& r : list.Get()) {
            SceneObject* o = Live(r);
            if (!o || o == &self) continue;
            float d = (o->Position() - from).SqrLength();
            if (d <= bestSqr) {
                if (best && d == bestSqr) continue;  // ties keep the earlier one
                best = o;
                bestSqr = d;
            }
        }
        // Also written when nothing qualifies, which clears the variable so that later tasks do
        // not follow an earlier pick.
        result.Set(Ref<SceneObject>(best));
        return best ? TaskStatus::Success : TaskStatus::Failure;
    }

private:
    SharedVar<ObjectList> list;
    SharedVar<Ref<SceneObject>> result;
    SharedVar<float> maxDistance;
};

class Wait final : public Task {
public:
    void Bind(TaskBinder& b) override {
        b.Field("duration", duration, 1.0f);
        b.Field("randomWait", randomWait, false);
        b.Field("randomMin", randomMin, 1.0f);
        b.Field("randomMax", randomMax, 1.0f);
    }
    // The length is drawn once per run. If randomMax is below randomMin, the range shrinks to
    // randomMin.
    void OnStart() override {
        float d = randomWait.Get()
                      ? Random::Range(randomMin.Get(), std::fmax(randomMin.Get(), randomMax.Get()))
                      : duration.Get();
        until_ = Time::GameTimeAsDouble() + d;
    }
    TaskStatus OnUpdate() override {
        // The small tolerance absorbs rounding in the clock, which could otherwise cost one more
        // tick.
        return Time::GameTimeAsDouble() + 1e-6 >= until_ ? TaskStatus::Success : TaskStatus::Running;
    }

private:
    SharedVar<float> duration, randomMin, randomMax;
    SharedVar<bool> randomWait;
    double until_ = 0.0;
};

}  // namespace

// Graphs refer to tasks by these strings. Registering another task under one of them later
// replaces the built-in one.
void RegisterMovementTasks(TaskRegistry& registry) {
    registry.Register<MoveToObject>("MoveToObject");
    registry.Register<MoveWithinDistance>("MoveWithinDistance");
    registry.Register<Flee>("Flee");
    registry.Register<Wander>("Wander");
    registry.Register<PickNearest>("PickNearest");
    registry.Register<Wait>("Wait");
}

}  // namespace engine
