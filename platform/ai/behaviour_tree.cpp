/*
 * Runs a behaviour tree over a flat array of nodes taken from a shared asset. Tick builds the
 * instance when the graph has changed, then calls Run on node 0, which descends through the
 * children and returns one status. What differs per instance lives beside the asset: states_ and
 * tasks_ use the node's index, order_ holds shuffled child orders, and variables_ and locals_ hold
 * the values tasks are bound to. A node marked running is resumed at the next tick, and EndRunning
 * closes whatever is open before the graph changes or the behaviour is switched off.
 */
#include "platform/ai/behaviour_tree.hpp"

#include <stdexcept>
#include <string>

#include "platform/ai/behaviour_tree_module.hpp"
#include "platform/ai/nav_agent_control.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/time.hpp"

namespace engine {

SceneObject& Task::Obj() const {
    return tree_->Obj();
}
NavAgentControl* Task::Agent() const {
    return tree_->Agent();
}

// Binds a task's fields for one tree instance: to the tree's variables, the globals, or a value of its own.
class BehaviourTree::Binder final : public TaskBinder {
public:
    Binder(BehaviourTree& tree, const BtNode& node) : tree_(tree), node_(node) {}

protected:
    // Tasks naming the same variable get the same BtVariable and exchange values through it. A
    // literal or absent parameter gets a private one, filled from the literal or the task's
    // default.
    BtVariable* Resolve(std::string_view name, BtType type, BtValue defaultValue) override {
        const BtParam* p = node_.Param(name);
        if (p && p->source != BtParam::Source::Literal) {
            const bool global = p->source == BtParam::Source::Global;
            BtVariableSet& set = global ? tree_.Globals() : tree_.variables_;
            if (BtVariable* v = set.FindOrAdd(p->variable, type)) return v;
            // FindOrAdd gives null only for a name already present with another type, and the
            // message relies on that when it looks the variable up to print its type.
            throw BehaviourTreeError(tree_.built_->Source() + ": " + node_.where + ": field '" + p->name +
                                     "' of " + node_.type + " is a " + BtTypeName(type) + " but " +
                                     (global ? "global" : "variable") + " '" + p->variable + "' is a " +
                                     BtTypeName(set.Find(p->variable)->Type()));
        }
        auto local = std::make_unique<BtVariable>();
        local->name = std::string(name);
        local->value = p ? *LiteralAs(*p, type) : std::move(defaultValue);  // literals were checked at load
        // Held by unique_ptr so that the address handed to the task stays valid while the vector
        // grows.
        tree_.locals_.push_back(std::move(local));
        return tree_.locals_.back().get();
    }

private:
    BehaviourTree& tree_;
    const BtNode& node_;
};

void BehaviourTree::Reflect(TypeBuilder<BehaviourTree>& t) {
    t.Field("Graph", &BehaviourTree::Graph);
}

BehaviourTree::~BehaviourTree() {
    if (module_) module_->Remove(*this);
}

void BehaviourTree::SetGraph(std::shared_ptr<BehaviourTreeAsset> graph) {
    // Tasks still running belong to the old graph, so they get their OnEnd before it is replaced.
    EndRunning();
    Graph = AssetRef<BehaviourTreeAsset>(std::move(graph));
}

BtVariableSet& BehaviourTree::Globals() const {
    if (module_) return module_->Globals();
    return BehaviourTreeModule::Get().Globals();
}

void BehaviourTree::OnSwitchedOn() {
    // A tree that had completed runs again after being switched off and on.
    complete_ = false;
    if (module_) return;
    if (Engine::HasCurrent()) module_ = Engine::Current().FindModule<BehaviourTreeModule>();
    if (module_) {
        module_->Add(*this);
    } else if (!warnedNoModule_) {
        warnedNoModule_ = true;
        Log::Error("BehaviourTree on '" + Obj().Name() +
                   "': the engine has no behaviour-tree module; it will not run");
    }
}

void BehaviourTree::OnSwitchedOff() {
    // Running tasks are ended while the module is still attached, because Globals reads through
    // it.
    EndRunning();
    if (module_) module_->Remove(*this);
    module_ = nullptr;
}

NavAgentControl* BehaviourTree::Agent() {
    // The raw pointer is returned only while its id still resolves, so an agent destroyed in the
    // meantime is searched for again. When none is found, the next call searches again.
    if (agent_ && ObjectRegistry::Resolve(agentId_)) return agent_;
    agent_ = nullptr;
    for (size_t i = 0; i < Obj().BehaviourCount(); ++i) {
        Behaviour* b = Obj().BehaviourAt(i);
        if (auto* a = dynamic_cast<NavAgentControl*>(b)) {
            agent_ = a;
            agentId_ = b->Id();
            break;
        }
    }
    return agent_;
}

void BehaviourTree::Build() {
    // Must come first: it needs the old nodes_ and states_ to find the tasks to end. From there
    // nodes_ stays null until all tasks are bound, so a throw halfway leaves a tree that does not
    // run.
    EndRunning();
    built_ = Graph.Shared();
    states_.clear();
    tasks_.clear();
    order_.clear();
    locals_.clear();
    nodes_ = nullptr;
    if (!built_ || built_->Nodes().empty()) return;
    for (const BtVariable& v : built_->Variables())
        if (!variables_.Find(v.name)) variables_.Set(v.name, v.value);  // values set by code win

    const auto& nodes = built_->Nodes();
    states_.resize(nodes.size());
    tasks_.resize(nodes.size());
    const TaskRegistry& registry = module_ ? module_->Tasks() : BehaviourTreeModule::Get().Tasks();
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        const BtNode& n = nodes[i];
        if (n.kind == BtNodeKind::RandomSelector) {
            // Each random selector owns a slice of order_. With three children and then two, the
            // slices start at 0 and 3. An offset is kept because a pointer would break when order_
            // is resized.
            states_[i].order = static_cast<uint32_t>(order_.size());
            order_.resize(order_.size() + n.children.size());
        }
        if (n.kind != BtNodeKind::Task) continue;
        tasks_[i] = registry.Create(n.type);
        if (!tasks_[i])
            throw BehaviourTreeError(built_->Source() + ": " + n.where + ": no task type '" + n.type +
                                     "' registered");
        tasks_[i]->tree_ = this;
        Binder binder(*this, n);
        tasks_[i]->Bind(binder);
    }
    nodes_ = nodes.data();
    // A separate pass, so each OnAwake runs when all tasks are already bound.
    for (auto& t : tasks_)
        if (t) t->OnAwake();
}

void BehaviourTree::Tick() {
    if (complete_) return;
    if (built_ != Graph.Shared()) {
        try {
            Build();
        } catch (...) {
            built_ = Graph.Shared();  // a broken graph is reported once, not every frame
            nodes_ = nullptr;
            throw;
        }
    }
    if (!nodes_) return;
    last_ = Run(0);
    if (last_ != TaskStatus::Running && !built_->RestartWhenComplete()) complete_ = true;
}

void BehaviourTree::EndRunning() {
    if (nodes_ && !states_.empty()) EndSubtree(0);
}

void BehaviourTree::EndSubtree(uint32_t node) {
    const uint32_t end = nodes_[node].end;
    // A node's subtree fills the indices from the node up to, but not including, its end: node 2
    // with end 5 covers 2, 3 and 4. Only running tasks get OnEnd, so a finished task is not ended
    // twice. Counters and child positions can stay, since entering a node resets them.
    for (uint32_t i = node; i < end; ++i) {
        NodeState& s = states_[i];
        if (s.running && tasks_[i]) tasks_[i]->OnEnd();
        s.running = false;
        s.result = TaskStatus::Inactive;
    }
}

TaskStatus BehaviourTree::Run(uint32_t node) {
    const BtNode& n = nodes_[node];
    NodeState& s = states_[node];
    const bool entering = !s.running;
    switch (n.kind) {
        case BtNodeKind::Task:
            return RunTask(node);
        case BtNodeKind::Sequence:
        case BtNodeKind::Selector:
        case BtNodeKind::RandomSelector:
            return RunComposite(node, entering);
        case BtNodeKind::Parallel:
            return RunParallel(node, entering);
        case BtNodeKind::Inverter: {
            TaskStatus r = Run(n.children[0]);
            s.running = r == TaskStatus::Running;
            if (r == TaskStatus::Success) return TaskStatus::Failure;
            if (r == TaskStatus::Failure) return TaskStatus::Success;
            return r;
        }
        case BtNodeKind::Repeater: {
            // Between rounds the node stays running, which keeps the count. With repeatCount 3,
            // two finished rounds return Running and the third returns Success; a repeatCount of 0
            // still runs the child once.
            if (entering) s.count = 0;
            TaskStatus r = Run(n.children[0]);
            s.running = true;
            if (r == TaskStatus::Running) return r;
            ++s.count;
            if ((n.endOnFailure && r == TaskStatus::Failure) ||
                (!n.repeatForever && s.count >= n.repeatCount)) {
                s.running = false;
                return n.endOnFailure && r == TaskStatus::Failure ? TaskStatus::Failure : TaskStatus::Success;
            }
            return TaskStatus::Running;  // the next run starts at the next tick
        }
        case BtNodeKind::UntilFailure: {
            TaskStatus r = Run(n.children[0]);
            // A child's success also counts as running here, so the child starts afresh at the
            // next tick.
            s.running = r != TaskStatus::Failure;
            return r == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
        }
        case BtNodeKind::Cooldown: {
            const double now = Time::GameTimeAsDouble();
            // Checked only on entry, so a child already under way is not cut short. If it finishes
            // at 10 s with a cooldown of 2, entries before 12 s fail. EndSubtree leaves readyAt
            // alone, so an interrupted child starts no cooldown.
            if (entering && now < s.readyAt) return TaskStatus::Failure;
            TaskStatus r = Run(n.children[0]);
            s.running = r == TaskStatus::Running;
            if (!s.running) s.readyAt = now + n.cooldown;
            return r;
        }
    }
    return TaskStatus::Failure;
}

// A task that finishes at once gets OnStart, OnUpdate and OnEnd within one tick. An Inactive
// result is turned into Failure, so parents need not handle it.
TaskStatus BehaviourTree::RunTask(uint32_t node) {
    Task& task = *tasks_[node];
    if (!states_[node].running) task.OnStart();
    TaskStatus r = task.OnUpdate();
    if (r == TaskStatus::Inactive) r = TaskStatus::Failure;
    // Updated before OnEnd, so ending the tree from inside OnEnd does not call it a second time.
    states_[node].running = r == TaskStatus::Running;
    if (r != TaskStatus::Running) task.OnEnd();
    return r;
}

// Continues at the child that was running and does not look at earlier ones again. Children that
// finish at once are followed by the next in the same tick. Without children a sequence succeeds
// and a selector fails.
TaskStatus BehaviourTree::RunComposite(uint32_t node, bool entering) {
    const BtNode& n = nodes_[node];
    const bool sequence = n.kind == BtNodeKind::Sequence;
    const bool random = n.kind == BtNodeKind::RandomSelector;
    const uint32_t count = static_cast<uint32_t>(n.children.size());
    if (entering) {
        states_[node].child = 0;
        if (random) {
            // The order is drawn on entry and kept until the node finishes, so a resumed child is
            // still the same one. For three children, slot 2 swaps with one of 0 to 2, then slot 1
            // with 0 or 1.
            uint32_t* order = order_.data() + states_[node].order;
            for (uint32_t i = 0; i < count; ++i) order[i] = i;
            for (uint32_t i = count; i > 1; --i)
                std::swap(order[i - 1], order[Random::Range(0, static_cast<int>(i))]);
        }
    }
    while (states_[node].child < count) {
        uint32_t k = states_[node].child;
        if (random) k = order_[states_[node].order + k];
        TaskStatus r = Run(n.children[k]);
        if (r == TaskStatus::Running) {
            states_[node].running = true;
            return r;
        }
        if ((sequence && r == TaskStatus::Failure) || (!sequence && r == TaskStatus::Success)) {
            states_[node].running = false;
            return r;
        }
        ++states_[node].child;
    }
    states_[node].running = false;
    return sequence ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus BehaviourTree::RunParallel(uint32_t node, bool entering) {
    const BtNode& n = nodes_[node];
    // Running serves as the mark for a child that still has to be run; a child that succeeded
    // loses it and is skipped until the node is entered again.
    if (entering)
        for (uint32_t c : n.children) states_[c].result = TaskStatus::Running;
    bool running = false;
    for (uint32_t c : n.children) {
        if (states_[c].result != TaskStatus::Running) continue;  // finished earlier in this run
        TaskStatus r = Run(c);
        states_[c].result = r;
        if (r == TaskStatus::Failure) {
            // One failure ends the whole node: siblings still running get their OnEnd, and those
            // later in the list are not run this tick.
            for (uint32_t other : n.children) EndSubtree(other);
            states_[node].running = false;
            return TaskStatus::Failure;
        }
        running = running || r == TaskStatus::Running;
    }
    states_[node].running = running;
    return running ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace engine
