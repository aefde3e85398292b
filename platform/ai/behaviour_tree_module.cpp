/*
 * Ticks raw pointers to trees in the order they were added. A tree may drop out while the pass
 * runs: its slot is nulled and counted in holes_, and the list is compacted once the pass ends, so
 * the indices in use stay valid. A standard exception from one tree is logged and ends that tree's
 * running tasks, and the pass goes on with the next.
 */
#include "platform/ai/behaviour_tree_module.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ai/behaviour_tree.hpp"
#include "platform/ai/bt_movement_tasks.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/engine.hpp"

namespace engine {

BehaviourTreeModule::BehaviourTreeModule(Engine& engine) : engine_(engine) {
    RegisterMovementTasks(tasks_);
    engine_.AddModule(this);
}

BehaviourTreeModule::~BehaviourTreeModule() {
    // A tree may outlive the module, so its back pointer is cleared here.
    for (BehaviourTree* t : trees_)
        if (t) t->module_ = nullptr;
    engine_.RemoveModule(this);
}

BehaviourTreeModule& BehaviourTreeModule::Get() {
    auto* m = Engine::HasCurrent() ? Engine::Current().FindModule<BehaviourTreeModule>() : nullptr;
    if (!m)
        throw std::logic_error(
            "BehaviourTreeModule: no behaviour-tree module was added to the running engine");
    return *m;
}

void BehaviourTreeModule::Add(BehaviourTree& tree) {
    trees_.push_back(&tree);
}

void BehaviourTreeModule::Remove(BehaviourTree& tree) {
    auto it = std::find(trees_.begin(), trees_.end(), &tree);
    if (it == trees_.end()) return;
    if (iterating_) {
        *it = nullptr;  // compacted after the pass
        ++holes_;
    } else {
        trees_.erase(it);
    }
}

void BehaviourTreeModule::OnBehaviourTrees() {
    iterating_ = true;
    const size_t n = trees_.size();  // trees enabled during the pass start at the next frame
    for (size_t i = 0; i < n; ++i) {
        // Read by index, because an Add during a tick may reallocate the vector.
        BehaviourTree* t = trees_[i];
        if (!t || !t->IsLive()) continue;
        try {
            t->Tick();
        } catch (const std::exception& e) {
            Log::Error("Exception in BehaviourTree.Tick on '" + t->Obj().Name() + "': " + e.what());
            if (trees_[i] == t) t->EndRunning();
        }
    }
    iterating_ = false;
    if (holes_) {
        trees_.erase(std::remove(trees_.begin(), trees_.end(), nullptr), trees_.end());
        holes_ = 0;
    }
}

}  // namespace engine
