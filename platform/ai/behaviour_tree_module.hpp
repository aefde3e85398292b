#pragma once
// The behaviour-tree runtime of one engine: the task registry (with the built-in movement tasks), the
// global variables every tree shares, and the list of enabled trees it ticks in the behaviour-tree slot
// of the frame (after the frame hooks, before the navigation crowd moves the agents).
#include <vector>

#include "platform/ai/bt_task_registry.hpp"
#include "platform/ai/bt_variable.hpp"
#include "platform/scene/engine_module.hpp"

namespace engine {

class Engine;
class BehaviourTree;

class BehaviourTreeModule final : public EngineModule {
public:
    // Adds itself to the engine's modules; removes itself when destroyed.
    explicit BehaviourTreeModule(Engine& engine);
    ~BehaviourTreeModule() override;
    BehaviourTreeModule(const BehaviourTreeModule&) = delete;
    BehaviourTreeModule& operator=(const BehaviourTreeModule&) = delete;

    // The module of the current engine; throws std::logic_error when none was added.
    static BehaviourTreeModule& Get();

    TaskRegistry& Tasks() { return tasks_; }
    BtVariableSet& Globals() { return globals_; }
    size_t TreeCount() const { return trees_.size() - holes_; }

    void OnBehaviourTrees() override;

    void Add(BehaviourTree& tree);
    void Remove(BehaviourTree& tree);

private:
    Engine& engine_;
    TaskRegistry tasks_;
    BtVariableSet globals_;
    std::vector<BehaviourTree*> trees_;
    size_t holes_ = 0;
    bool iterating_ = false;
};

}  // namespace engine
