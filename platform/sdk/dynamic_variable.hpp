#pragma once
// A value the publisher's configuration server may override, read through a RemoteConfigStore: it holds its
// name and the value the game ships with, and yields the remote value once one has arrived. The static
// Update is how the configuration reader sets a variable by name, whether or not anyone declared it.
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdk/remote_config_store.hpp"

namespace engine {

template <RemoteValue T>
class DynamicVariable {
public:
    DynamicVariable(const RemoteConfigStore& store, std::string name, T defaultValue)
        : store_(&store), name_(std::move(name)), default_(std::move(defaultValue)) {}

    static void Update(RemoteConfigStore& store, std::string_view name, T value) {
        store.Update<T>(name, std::move(value));
    }

    const std::string& Name() const { return name_; }
    const T& Default() const { return default_; }
    bool IsOverridden() const { return store_->Find<T>(name_).has_value(); }
    T Value() const { return store_->Find<T>(name_).value_or(default_); }

private:
    const RemoteConfigStore* store_;
    std::string name_;
    T default_;
};

}  // namespace engine
