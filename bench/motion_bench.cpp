// Motion and minds benchmarks, one iteration = one frame. Tweens: 2,000 live tweens on 1,000 objects
// (position and scale, every ease in turn, endless yoyo loops) beside a bare loop that evaluates the same
// eases into plain floats. Trees: 100 bots with trees of 20 nodes beside the same decisions written as
// plain C++, both driving the same agents. The "allocs_per_frame" counter reads the global allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/ai/nav_agent_control.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "platform/tween/tween_manager.hpp"

#include "bench/counting_allocator.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Takes the eases to run from zero up to InOutBounce, so casting i % kEaseCount stays within them.
// An ease numbered after InOutBounce would not be measured.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The log member is declared ahead of the engine, so it exists before the engine is built and
// booted and is destroyed after it.
struct World {
    LogCapture log;
    Engine engine;
    World() {
        engine.Scenes().SetBuildList({{"scenes/Boot.json", nullptr}});
        engine.Boot();
    }
};

// Takes the count read just before the timed loop and must be called right after it, or setup and
// teardown allocations are averaged in. For example, 500 allocations over 1,000 iterations give
// 0.5. Only operator new is counted here, not the libraries' own hooks.
void CountAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// --- tweens ---

void BM_TweensFrame_Ours(benchmark::State& state) {
    World w;
    TweenManager tweens(w.engine);
    const int n = static_cast<int>(state.range(0));
    // Two tweens per object, so 2,000 tweens need 1,000 objects. Durations run from 0.5 s to 1.499
    // s, which spreads the loop ends over many frames instead of turning all tweens at once.
    for (int i = 0; i < n / 2; ++i) {
        SceneObject* o = SceneObject::Create("o");
        Ease ease = static_cast<Ease>(i % kEaseCount);
        float d = 0.5f + 0.001f * static_cast<float>(i);
        tweens.MoveLocal(*o, {1, 2, 3}, d).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
        tweens.Scale(*o, 2.0f, d).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
    }
    // One frame runs before the first reading, so whatever the first Advance allocates stays out
    // of the per-frame count.
    tweens.Advance(kFrame, kFrame);
    size_t before = bench::AllocationCount();
    for (auto _ : state) tweens.Advance(kFrame, kFrame);
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensFrame_Ours)->Arg(2000);

// The same eases, loops and yoyo, lerped into plain floats (three per tween, as a Vec3 has).
void BM_TweensFrame_Bare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Plain {
        Ease ease;
        float duration, elapsed = 0.0f;
        float from[3] = {0, 0, 0}, to[3] = {1, 2, 3};
    };
    std::vector<Plain> plain;
    std::vector<float> out(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        // Neighbouring entries share an ease and a duration, as the position and scale tweens of
        // one object do above: entries 0 and 1 both belong to object 0.
        int obj = i / 2;
        plain.push_back({static_cast<Ease>(obj % kEaseCount), 0.5f + 0.001f * static_cast<float>(obj)});
    }
    for (auto _ : state) {
        for (size_t i = 0; i < plain.size(); ++i) {
            Plain& p = plain[i];
            p.elapsed += kFrame;
            // The whole loops passed are taken off to leave the position within the current one,
            // and odd loops run backwards. With duration 0.5 and elapsed 0.6, loops is 1, u is 0.2
            // and the yoyo turns it into 0.8.
            float loops = std::floor(p.elapsed / p.duration);
            float u = (p.elapsed - loops * p.duration) / p.duration;
            if (static_cast<int>(loops) & 1) u = 1.0f - u;
            float e = EvaluateEase(p.ease, u);
            for (int k = 0; k < 3; ++k) out[i * 3 + k] = p.from[k] + (p.to[k] - p.from[k]) * e;
        }
        // The results are never read, so these two calls make the writes to out count as used;
        // without them the compiler could drop the work being timed.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensFrame_Bare)->Arg(2000);

// --- behaviour trees ---

// An agent that stands still: both sides pay the same for its calls.
class StillAgent : public Behaviour, public NavAgentControl {
    ARENA_BEHAVIOUR(StillAgent, Behaviour)
public:
    Vec3 Position() const override { return Obj().Position(); }
    // Only records the point: the object does not move, so RemainingDistance stays the same until
    // another destination is given.
    bool SetDestination(Vec3 d) override {
        destination_ = d;
        return true;
    }
    void ResetPath() override {}
    void Stop() override { stopped_ = true; }
    void Resume() override { stopped_ = false; }
    bool IsStopped() const override { return stopped_; }
    float RemainingDistance() const override { return Vec3::Distance(Position(), destination_); }
    bool PathPending() const override { return false; }
    float StoppingDistance() const override { return 0.0f; }
    Vec3 Velocity() const override { return {}; }
    float Speed() const override { return 3.5f; }
    void SetSpeed(float) override {}
    bool PlaceAt(Vec3) override { return true; }
    bool IsOnMesh() const override { return true; }
    float health = 1.0f;

private:
    Vec3 destination_;
    bool stopped_ = false;
};

class HealthBelow : public Task {
public:
    void Bind(TaskBinder& b) override { b.Field("threshold", threshold, 0.2f); }
    // The cast is not checked at run time, so this task may run only in a tree whose agent is a
    // StillAgent, as on the Arena's bots.
    void OnStart() override { agent_ = static_cast<StillAgent*>(Agent()); }
    TaskStatus OnUpdate() override {
        return agent_->health < threshold.Get() ? TaskStatus::Success : TaskStatus::Failure;
    }

private:
    SharedVar<float> threshold;
    StillAgent* agent_ = nullptr;
};

class TargetAlive : public Task {
public:
    void Bind(TaskBinder& b) override { b.Field("target", target); }
    TaskStatus OnUpdate() override {
        // An unset target gives null here and fails like an inactive one, so a sequence that
        // begins with this task is passed over until a target has been picked.
        SceneObject* t = target.Get().Get();
        return t && t->ActiveInTree() ? TaskStatus::Success : TaskStatus::Failure;
    }

private:
    SharedVar<Ref<SceneObject>> target;
};

// The Selector tries its branches in order: a wounded bot goes for a pickup, one with a live
// target keeps its distance, one without picks a player at most every 0.25 s, and the last branch
// wanders. Task type names and the two global list names must match those registered in
// BM_TreesFrame_Ours.
const char* kTree = R"({
  "variables": [{"name": "Target", "type": "object"}, {"name": "HealthThreshold", "type": "float", "value": 0.2},
                {"name": "MinWithinDistance", "type": "float", "value": 2},
                {"name": "MaxWithinDistance", "type": "float", "value": 10}],
  "root": {"type": "Selector", "children": [
    {"type": "Sequence", "children": [
      {"type": "HealthBelow", "threshold": {"var": "HealthThreshold"}},
      {"type": "PickNearest", "list": {"global": "All Collectibles"}, "result": {"var": "Target"}},
      {"type": "MoveToObject", "target": {"var": "Target"}}]},
    {"type": "Sequence", "children": [
      {"type": "TargetAlive", "target": {"var": "Target"}},
      {"type": "Inverter", "child": {"type": "HealthBelow", "threshold": 0.05}},
      {"type": "MoveWithinDistance", "target": {"var": "Target"}, "minDistance": {"var": "MinWithinDistance"},
       "maxDistance": {"var": "MaxWithinDistance"}}]},
    {"type": "Sequence", "children": [
      {"type": "Cooldown", "duration": 0.25, "child":
        {"type": "PickNearest", "list": {"global": "All Players"}, "result": {"var": "Target"}}},
      {"type": "Parallel", "children": [
        {"type": "TargetAlive", "target": {"var": "Target"}},
        {"type": "MoveWithinDistance", "target": {"var": "Target"}}]}]},
    {"type": "Sequence", "children": [
      {"type": "Inverter", "child": {"type": "TargetAlive", "target": {"var": "Target"}}},
      {"type": "Wander"}]}
  ]}
})";

// 100 bots on a 40 × 40 floor, a quarter of them wounded, 20 pickups.
struct Arena {
    // Declared first so the engine is booted before the constructor creates objects, and outlives
    // the lists that refer to them.
    World w;
    std::vector<StillAgent*> bots;
    std::vector<SceneObject*> pickups;
    ObjectList players, collectibles;
    explicit Arena(int n) {
        // The fixed seed gives both tree benchmarks the same layout, so they decide over the same
        // distances.
        Random::Seed(1);
        for (int i = 0; i < n; ++i) {
            SceneObject* o = SceneObject::Create("bot");
            o->SetPosition({Random::Range(-20.0f, 20.0f), 0, Random::Range(-20.0f, 20.0f)});
            auto* a = o->AddBehaviour<StillAgent>();
            // 0.1 lies under the 0.2 pickup threshold but over the 0.05 one, while 0.8 lies over
            // both, so each bot's health selects its branch.
            a->health = (i % 4 == 0) ? 0.1f : 0.8f;
            bots.push_back(a);
            players.emplace_back(o);
        }
        for (int i = 0; i < 20; ++i) {
            SceneObject* p = SceneObject::Create("pickup");
            p->SetPosition({Random::Range(-20.0f, 20.0f), 0, Random::Range(-20.0f, 20.0f)});
            pickups.push_back(p);
            collectibles.emplace_back(p);
        }
    }
    // The timed loops never tick the engine, so game time is moved by hand; the cooldown in the
    // bare version would otherwise never run out.
    void AdvanceTime() { w.engine.TimeData().gameTime += kFrame; }
};

void BM_TreesFrame_Ours(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    BehaviourTreeModule trees(arena.w.engine);
    // Both tasks are registered before Parse, which is handed this registry along with a text that
    // names them.
    trees.Tasks().Register<HealthBelow>("HealthBelow");
    trees.Tasks().Register<TargetAlive>("TargetAlive");
    auto graph = BehaviourTreeAsset::Parse(kTree, trees.Tasks(), "bench tree");
    for (StillAgent* a : arena.bots) a->Obj().AddBehaviour<BehaviourTree>()->SetGraph(graph);
    trees.Globals().SetObjectList("All Players", arena.players);
    trees.Globals().SetObjectList("All Collectibles", arena.collectibles);
    // Three untimed frames let the trees start and make their first choices before allocations are
    // read.
    for (int i = 0; i < 3; ++i) {
        trees.OnBehaviourTrees();
        arena.AdvanceTime();
    }
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        trees.OnBehaviourTrees();
        arena.AdvanceTime();
    }
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TreesFrame_Ours)->Arg(100);

// The same decisions as plain C++: the same branches in the same order, the same agent calls, and the
// same memory of a running move or a cooldown between frames.
void BM_TreesFrame_Bare(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    enum class Doing { Nothing, ToPickup, KeepRange, Chase };
    // What a bot carries from one frame to the next. aim is where the target stood when the last
    // destination was given, and a zero cooldownUntil lets the first pick through at once.
    struct Mind {
        Ref<SceneObject> target;
        Doing doing = Doing::Nothing;
        Vec3 aim;
        double cooldownUntil = 0.0;
    };
    std::vector<Mind> minds(arena.bots.size());
    // Linear scan on squared distance, returning null when nobody qualifies. Skipping self matters
    // for the player list, which holds the bot too: at distance zero it would always win.
    auto nearest = [](const ObjectList& list, const SceneObject& self, Vec3 from) -> SceneObject* {
        SceneObject* best = nullptr;
        float bestSqr = INFINITY;
        for (const Ref<SceneObject>& r : list) {
            SceneObject* o = r.Get();
            if (!o || !o->ActiveInTree() || o == &self) continue;
            float d = (o->Position() - from).SqrLength();
            if (d < bestSqr) best = o, bestSqr = d;
        }
        return best;
    };
    // Returns true when the bot is already between lo and hi. Otherwise it heads for the middle of
    // the range on the bot's own side of the target: with 2 and 10, a bot 15 away is sent to a
    // point 6 away.
    auto keepRange = [](StillAgent& a, Mind& m, SceneObject& t, float lo, float hi) {
        Vec3 c = t.Position(), from = a.Position();
        float d = Vec3::Distance(from, c);
        if (d >= lo && d <= hi) return true;
        // A move under way gets a new destination only once the target has shifted more than 0.5
        // from aim, which spares an agent call on most frames.
        if (m.doing == Doing::Nothing || Vec3::Distance(c, m.aim) > 0.5f) {
            Vec3 away = from - c;
            away.y = 0.0f;
            // A bot standing on its target has no direction to normalize, so a fixed one is used.
            away = away.SqrLength() > 1e-6f ? away.Normalized() : Vec3::Right();
            a.Resume();
            a.SetDestination(c + away * ((lo + hi) * 0.5f));
            m.aim = c;
        }
        return false;
    };
    auto frame = [&] {
        const double now = arena.w.engine.TimeData().gameTime;
        for (size_t i = 0; i < arena.bots.size(); ++i) {
            StillAgent& a = *arena.bots[i];
            Mind& m = minds[i];
            SceneObject& self = a.Obj();
            // A pickup run already under way continues without testing health again; health only
            // decides whether to start one.
            if (m.doing == Doing::ToPickup || (m.doing == Doing::Nothing && a.health < 0.2f)) {
                SceneObject* t = m.target.Get();
                if (m.doing == Doing::Nothing) {
                    t = nearest(arena.collectibles, self, a.Position());
                    m.target = t;
                    if (t) a.Resume(), a.SetDestination(t->Position()), m.aim = t->Position();
                }
                // A missing, inactive or reached pickup falls through to the stop below, and the
                // next frame chooses afresh.
                if (t && t->ActiveInTree() && Vec3::Distance(a.Position(), t->Position()) > 0.5f) {
                    m.doing = Doing::ToPickup;
                    continue;
                }
                a.Stop();
                m.doing = Doing::Nothing;
                continue;
            }
            SceneObject* t = m.target.Get();
            if (t && t->ActiveInTree() && !(a.health < 0.05f)) {
                if (keepRange(a, m, *t, 2.0f, 10.0f))
                    a.Stop(), m.doing = Doing::Nothing;
                else
                    m.doing = Doing::KeepRange;
                continue;
            }
            // The next pick is due 0.25 s later, about 15 frames at 1/60 s. The cooldown starts
            // even when nobody was found.
            if (now >= m.cooldownUntil) {
                m.cooldownUntil = now + 0.25;
                t = nearest(arena.players, self, a.Position());
                m.target = t;
                if (t && keepRange(a, m, *t, 2.0f, 10.0f)) a.Stop();
                continue;
            }
            // Reached only with no usable target while the cooldown still runs: the bot heads
            // three units forward.
            a.Resume();
            a.SetDestination(a.Position() + Vec3::Forward() * 3.0f);
        }
    };
    // The same three untimed frames as the tree version, so both are timed from the same game
    // time.
    for (int i = 0; i < 3; ++i) {
        frame();
        arena.AdvanceTime();
    }
    for (auto _ : state) {
        frame();
        arena.AdvanceTime();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TreesFrame_Bare)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
