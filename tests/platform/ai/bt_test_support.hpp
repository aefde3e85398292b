/*
 * Runs behaviour trees written as JSON and lets a test read back, as strings, what their tasks
 * did. The fixture registers the scripted task before it parses a tree, Spawn puts the tree on a
 * new scene object, and the task appends its starts, answers and ends to one shared trace as it
 * runs. TakeTrace returns that trace and empties it, so a test can check one stretch of frames at
 * a time.
 */
#pragma once
// A headless engine with a behaviour-tree module, a scripted probe task that records what the tree does
// with it, and a fake navigation agent that walks straight lines at a fixed speed.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/ai/nav_agent_control.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/time.hpp"
#include "support/engine_fixture.hpp"

namespace test {

// Answers by script, one letter per tick (or per run, with perRun): S success, F failure, R running,
// X throws; the last letter repeats.
class Probe : public engine::Task {
public:
    // One list for the whole process, shared by all probes: it keeps the order between tasks, but
    // outlives a test and has to be cleared.
    static std::vector<std::string>& Trace() {
        static std::vector<std::string> trace;
        return trace;
    }
    void Bind(engine::TaskBinder& b) override {
        b.Field("name", name, std::string("probe"));
        b.Field("answers", answers, std::string("S"));
        b.Field("perRun", perRun, false);
    }
    void OnStart() override {
        // With perRun the letter is picked by run number and holds for that run: "FS" fails the
        // first run and succeeds in the second. Without it each start goes back to the first
        // letter.
        tick_ = perRun.Get() ? runs_++ : 0;
        Trace().push_back("start " + name.Get());
    }
    engine::TaskStatus OnUpdate() override {
        const std::string& a = answers.Get();
        // The empty check comes first because size() - 1 would wrap round. "RS" gives R at tick 0,
        // then S from tick 1 on, as the index is capped at 1.
        char c = a.empty() ? 'S' : a[std::min<size_t>(tick_, a.size() - 1)];
        if (!perRun.Get()) ++tick_;
        // Recorded before the throw, so a throwing tick still leaves its entry.
        Trace().push_back(name.Get() + ":" + c);
        if (c == 'X') throw std::runtime_error("probe failed hard");
        return c == 'S' ? engine::TaskStatus::Success
                        : (c == 'F' ? engine::TaskStatus::Failure : engine::TaskStatus::Running);
    }
    void OnEnd() override { Trace().push_back("end " + name.Get()); }

private:
    engine::SharedVar<std::string> name, answers;
    engine::SharedVar<bool> perRun;
    size_t tick_ = 0;
    size_t runs_ = 0;
};

class FakeAgent : public engine::Behaviour, public engine::NavAgentControl {
    ARENA_BEHAVIOUR(FakeAgent, engine::Behaviour)
public:
    float speed = 5.0f;
    std::function<bool(engine::Vec3)> reachable = [](engine::Vec3) { return true; };
    int destinationsSet = 0;

    engine::Vec3 Position() const override { return Obj().Position(); }
    bool SetDestination(engine::Vec3 d) override {
        // A refused point leaves the old destination and the counter as they were.
        if (!reachable(d)) return false;
        destination_ = d;
        hasDestination_ = true;
        ++destinationsSet;
        return true;
    }
    // The point itself is kept: Destination() still returns it while RemainingDistance() reads 0.
    void ResetPath() override { hasDestination_ = false; }
    void Stop() override { stopped_ = true; }
    void Resume() override { stopped_ = false; }
    bool IsStopped() const override { return stopped_; }
    float RemainingDistance() const override {
        return hasDestination_ ? engine::Vec3::Distance(Position(), destination_) : 0.0f;
    }
    bool PathPending() const override { return false; }
    float StoppingDistance() const override { return 0.0f; }
    engine::Vec3 Velocity() const override { return velocity_; }
    float Speed() const override { return speed; }
    void SetSpeed(float s) override { speed = s; }
    bool PlaceAt(engine::Vec3 p) override {
        Obj().SetPosition(p);
        return true;
    }
    bool IsOnMesh() const override { return true; }
    engine::Vec3 Destination() const { return destination_; }

    // Walks after the trees have decided, as the crowd would.
    void OnAfterFrame() override {
        velocity_ = {};
        if (!hasDestination_ || stopped_) return;
        engine::Vec3 to = destination_ - Position();
        float step = speed * engine::Time::FrameStep();
        // The last step lands on the goal instead of passing it: at speed 5 and a 0.02 s frame a
        // step is 0.1, so 0.07 left is closed at once, with velocity left at zero.
        if (to.Length() <= step) {
            Obj().SetPosition(destination_);
            return;
        }
        velocity_ = to.Normalized() * speed;
        Obj().SetPosition(Position() + to.Normalized() * step);
    }

private:
    engine::Vec3 destination_;
    engine::Vec3 velocity_;
    bool hasDestination_ = false;
    bool stopped_ = false;
};

class TreeFixture : public EngineFixture {
protected:
    engine::BehaviourTreeModule trees{engine};

    TreeFixture() {
        trees.Tasks().Register<Probe>("Probe");
        Probe::Trace().clear();
    }

    std::shared_ptr<engine::BehaviourTreeAsset> Parse(const std::string& json) {
        return engine::BehaviourTreeAsset::Parse(json, trees.Tasks(), "test tree");
    }
    engine::BehaviourTree* Spawn(const std::string& json, const std::string& name = "bot") {
        auto* tree = engine::SceneObject::Create(name)->AddBehaviour<engine::BehaviourTree>();
        tree->SetGraph(Parse(json));
        return tree;
    }
    static std::vector<std::string> TakeTrace() {
        auto t = Probe::Trace();
        Probe::Trace().clear();
        return t;
    }
};

}  // namespace test
