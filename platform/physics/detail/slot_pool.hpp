#pragma once
// Records addressed by index plus generation. A freed slot bumps its generation, so old handles to it
// stop resolving instead of reaching whatever lives there next. Each slot may also keep a small side
// record beside its live flag, for what many lookups read and little else does (the pair filter's roles).
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

struct NoSide {};

template <class T, class Side = NoSide>
class SlotPool {
public:
    std::uint32_t Insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(values_.size());
            values_.emplace_back();
            marks_.push_back({});
        }
        values_[index] = std::move(value);
        marks_[index].alive = true;
        return index;
    }

    void Erase(std::uint32_t index) {
        values_[index] = T{};
        marks_[index].side = Side{};
        marks_[index].alive = false;
        ++marks_[index].generation;
        free_.push_back(index);
    }

    bool Alive(std::uint32_t index, std::uint32_t generation) const {
        return index < marks_.size() && marks_[index].alive && marks_[index].generation == generation;
    }
    bool Alive(std::uint32_t index) const { return index < marks_.size() && marks_[index].alive; }
    std::uint32_t Generation(std::uint32_t index) const { return marks_[index].generation; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(values_.size()); }
    std::uint32_t LiveCount() const { return static_cast<std::uint32_t>(values_.size() - free_.size()); }

    T& operator[](std::uint32_t index) { return values_[index]; }
    const T& operator[](std::uint32_t index) const { return values_[index]; }
    Side& SideOf(std::uint32_t index) { return marks_[index].side; }
    const Side& SideOf(std::uint32_t index) const { return marks_[index].side; }

private:
    // The live flags and generations are kept apart from the records, side by side: a walk over the
    // slots skips the freed ones without reaching into their records (a world past its peak holds
    // many), and a lookup of a side record reads the line its live flag is on.
    struct Mark {
        std::uint32_t generation = 1;
        bool alive = false;
        Side side{};
    };
    std::vector<T> values_;
    std::vector<Mark> marks_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::detail
