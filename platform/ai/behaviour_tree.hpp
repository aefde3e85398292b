#pragma once
// A behaviour tree on an object: runs its graph once per frame while enabled (in the engine's
// behaviour-tree slot, after the frame hooks), holds the tree's own typed variables, and reaches the global
// ones through the module. Disabling it ends its running tasks (their OnEnd runs); enabling it again starts
// the graph from the root. The instance (task objects, node states) is built at the first tick, so
// variables set by code before then keep their values.
#include <memory>
#include <vector>

#include "platform/ai/bt_asset.hpp"
#include "platform/ai/bt_task.hpp"
#include "platform/ai/bt_variable.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

class BehaviourTreeModule;

class BehaviourTree : public Behaviour {
    ARENA_BEHAVIOUR(BehaviourTree, Behaviour)
public:
    AssetRef<BehaviourTreeAsset> Graph;

    static void Reflect(TypeBuilder<BehaviourTree>& t);
    ~BehaviourTree() override;

    // Replaces the graph; running tasks of the old one end.
    void SetGraph(std::shared_ptr<BehaviourTreeAsset> graph);

    BtVariableSet& Variables() { return variables_; }
    const BtVariableSet& Variables() const { return variables_; }
    // Shortcuts for the tree's own variables.
    bool SetVariableValue(std::string_view name, BtValue value) {
        return variables_.Set(name, std::move(value));
    }
    // The shared global variables (through the module); throws std::logic_error without one.
    BtVariableSet& Globals() const;

    // One run through the graph; the module calls it once per frame.
    void Tick();
    // The root's answer at the last tick.
    TaskStatus LastStatus() const { return last_; }
    // The graph finished and does not restart.
    bool IsComplete() const { return complete_; }

    // The navigation agent on this object, or nullptr (looked up again once the one found is gone).
    NavAgentControl* Agent();

    void OnSwitchedOn() override;
    void OnSwitchedOff() override;

private:
    friend class BehaviourTreeModule;
    class Binder;
    struct NodeState {
        bool running = false;
        TaskStatus result = TaskStatus::Inactive;  // a parallel's children: their answer this run
        uint32_t child = 0;                        // composites: position of the child running
        int32_t count = 0;                         // repeaters: runs done
        double readyAt = 0.0;                      // cooldowns
        uint32_t order = 0;                        // random selectors: offset of their order in order_
    };

    void Build();
    void EndRunning();
    void EndSubtree(uint32_t node);
    TaskStatus Run(uint32_t node);
    TaskStatus RunTask(uint32_t node);
    TaskStatus RunComposite(uint32_t node, bool entering);
    TaskStatus RunParallel(uint32_t node, bool entering);

    std::shared_ptr<BehaviourTreeAsset> built_;
    const BtNode* nodes_ = nullptr;
    std::vector<NodeState> states_;
    std::vector<std::unique_ptr<Task>> tasks_;  // by node; empty for composites and decorators
    std::vector<uint32_t> order_;
    BtVariableSet variables_;
    std::vector<std::unique_ptr<BtVariable>> locals_;  // task fields that bind to no variable
    BehaviourTreeModule* module_ = nullptr;
    ObjectId agentId_;
    NavAgentControl* agent_ = nullptr;
    TaskStatus last_ = TaskStatus::Inactive;
    bool complete_ = false;
    bool warnedNoModule_ = false;
};

}  // namespace engine
