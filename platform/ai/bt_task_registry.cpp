/*
 * Keeps task factories and declared global types in two lists searched by exact name. A repeated
 * name overwrites its entry, so names stay unique and the latest call wins.
 */
#include "platform/ai/bt_task_registry.hpp"

namespace engine {

void TaskRegistry::Register(std::string name, Factory factory) {
    for (auto& [n, f] : entries_)
        if (n == name) {
            f = std::move(factory);
            return;
        }
    entries_.emplace_back(std::move(name), std::move(factory));
}

// The pointer leads into entries_, so registering a new name may invalidate it; Create uses it at
// once.
const TaskRegistry::Factory* TaskRegistry::Find(std::string_view name) const {
    for (const auto& [n, f] : entries_)
        if (n == name) return &f;
    return nullptr;
}

std::unique_ptr<Task> TaskRegistry::Create(std::string_view name) const {
    const Factory* f = Find(name);
    return f ? (*f)() : nullptr;
}

void TaskRegistry::DeclareGlobal(std::string name, BtType type) {
    for (auto& [n, t] : globals_)
        if (n == name) {
            t = type;
            return;
        }
    globals_.emplace_back(std::move(name), type);
}

std::optional<BtType> TaskRegistry::GlobalType(std::string_view name) const {
    for (const auto& [n, t] : globals_)
        if (n == name) return t;
    return std::nullopt;
}

}  // namespace engine
