#pragma once
// Task types by the name graphs use for them. The behaviour-tree module owns one, with the built-in
// movement tasks already in; the game adds its conditional tasks at start.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ai/bt_task.hpp"
#include "platform/ai/bt_variable.hpp"

namespace engine {

class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;

    // Replaces an earlier registration of the same name.
    void Register(std::string name, Factory factory);
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // nullptr for an unknown name.
    std::unique_ptr<Task> Create(std::string_view name) const;

    // The global variables some system publishes, so graphs can be checked against them before they
    // run. While none is declared any global name is accepted.
    void DeclareGlobal(std::string name, BtType type);
    bool DeclaresGlobals() const { return !globals_.empty(); }
    std::optional<BtType> GlobalType(std::string_view name) const;

private:
    const Factory* Find(std::string_view name) const;
    std::vector<std::pair<std::string, Factory>> entries_;
    std::vector<std::pair<std::string, BtType>> globals_;
};

}  // namespace engine
