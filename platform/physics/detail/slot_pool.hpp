#pragma once
// Records addressed by index plus generation. A freed slot bumps its generation, so old handles to it
// stop resolving instead of reaching whatever lives there next.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

template <class T>
class SlotPool {
public:
    std::uint32_t Insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].value = std::move(value);
        slots_[index].alive = true;
        return index;
    }

    void Erase(std::uint32_t index) {
        Slot& s = slots_[index];
        s.value = T{};
        s.alive = false;
        ++s.generation;
        free_.push_back(index);
    }

    bool Alive(std::uint32_t index, std::uint32_t generation) const {
        return index < slots_.size() && slots_[index].alive && slots_[index].generation == generation;
    }
    bool Alive(std::uint32_t index) const { return index < slots_.size() && slots_[index].alive; }
    std::uint32_t Generation(std::uint32_t index) const { return slots_[index].generation; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::uint32_t LiveCount() const { return static_cast<std::uint32_t>(slots_.size() - free_.size()); }

    T& operator[](std::uint32_t index) { return slots_[index].value; }
    const T& operator[](std::uint32_t index) const { return slots_[index].value; }

private:
    // The live flag sits before the record, on the cache line its first fields share: a walk over the
    // slots reads both.
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        T value{};
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::detail
