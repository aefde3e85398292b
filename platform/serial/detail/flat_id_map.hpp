#pragma once
// An open-addressing map from keys to small values in one flat array: the reader and writer look up
// dozens of ids and strings per file, and a node-based map would allocate for each of them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::nrbf::detail {

template <class Key, class Value, class Hash = std::hash<Key>>
class FlatIdMap {
public:
    // Returns the value stored for key, inserting `value` first if the key is new.
    std::pair<Value*, bool> TryEmplace(const Key& key, const Value& value) {
        if ((size_ + 1) * 2 > cells_.size()) Grow();
        std::size_t i = Find(key);
        if (cells_[i].used) return {&cells_[i].value, false};
        cells_[i] = {key, value, true};
        ++size_;
        return {&cells_[i].value, true};
    }
    // Empties the map and keeps its storage.
    void Clear() {
        for (Cell& c : cells_) c.used = false;
        size_ = 0;
    }
    const Value* Get(const Key& key) const {
        if (cells_.empty()) return nullptr;
        std::size_t i = Find(key);
        return cells_[i].used ? &cells_[i].value : nullptr;
    }

private:
    struct Cell {
        Key key{};
        Value value{};
        bool used = false;
    };
    std::size_t Find(const Key& key) const {
        std::size_t mask = cells_.size() - 1;
        std::size_t i = Hash{}(key)*0x9E3779B97F4A7C15ull >> 7 & mask;
        while (cells_[i].used && !(cells_[i].key == key)) i = (i + 1) & mask;
        return i;
    }
    void Grow() {
        std::vector<Cell> old;
        old.swap(cells_);
        cells_.resize(old.empty() ? 64 : old.size() * 2);
        size_ = 0;
        for (const Cell& c : old)
            if (c.used) TryEmplace(c.key, c.value);
    }
    std::vector<Cell> cells_;
    std::size_t size_ = 0;
};

}  // namespace engine::nrbf::detail
