#pragma once
// The remotely set values of one run, kept in memory by the publisher SDK's stand-in: one table per value
// type, keyed by the variable's name. Whoever reads the configuration creates one store and passes it to the
// reader and to every DynamicVariable, so tests start from an empty store instead of process-wide state.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {

template <typename T>
concept RemoteValue = std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>;

class RemoteConfigStore {
public:
    template <RemoteValue T>
    void Update(std::string_view name, T value) {
        auto& table = Table<T>();
        if (auto it = table.find(name); it != table.end()) {
            it->second = std::move(value);
        } else {
            table.emplace(std::string(name), std::move(value));
        }
    }

    template <RemoteValue T>
    std::optional<T> Find(std::string_view name) const {
        const auto& table = Table<T>();
        auto it = table.find(name);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }

    // Number of values of every type.
    std::size_t Size() const {
        return std::get<0>(tables_).size() + std::get<1>(tables_).size() + std::get<2>(tables_).size() +
               std::get<3>(tables_).size();
    }
    void Clear() { tables_ = {}; }

private:
    template <typename T>
    using Map = std::map<std::string, T, std::less<>>;

    template <RemoteValue T>
    Map<T>& Table() {
        return std::get<Map<T>>(tables_);
    }
    template <RemoteValue T>
    const Map<T>& Table() const {
        return std::get<Map<T>>(tables_);
    }

    std::tuple<Map<std::string>, Map<bool>, Map<std::int64_t>, Map<double>> tables_;
};

}  // namespace engine
