#pragma once
// Random choices over indexed lists (vectors, arrays, spans): in-place shuffle, a random element and an
// index drawn in proportion to weights. Every draw comes from engine::Random, so a seeded run repeats.
#include <climits>
#include <concepts>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/random.hpp"

template <class L>
concept IndexedList = requires(L& l, std::size_t i) {
    { l.size() } -> std::convertible_to<std::size_t>;
    l[i];
};

class ListEx {
public:
    ListEx() = delete;

    // Fisher-Yates from the front: for each index but the last, swap it with one drawn from [index, count).
    template <IndexedList L>
    static void Shuffle(L& ts) {
        int count = CountOf(ts.size(), "Shuffle");
        for (int index = 0; index < count - 1; ++index) {
            int j = engine::Random::Range(index, count);
            using std::swap;
            swap(ts[static_cast<std::size_t>(index)], ts[static_cast<std::size_t>(j)]);
        }
    }

    // One element drawn uniformly. The list must not be empty (std::out_of_range otherwise).
    template <IndexedList L>
    static decltype(auto) RandomElement(L& list) {
        int count = CountOf(list.size(), "RandomElement");
        if (count == 0) throw std::out_of_range("ListEx::RandomElement: the list is empty");
        return list[static_cast<std::size_t>(engine::Random::Range(0, count))];
    }

    // An index drawn with probability proportional to its weight; -1 when there is nothing to choose from.
    // The first +infinity wins outright (without a draw); negative and NaN weights never win.
    static int GetRandomWeightedIndex(std::span<const float> weights);
    // A missing list has nothing to choose from: -1.
    static int GetRandomWeightedIndex(const std::vector<float>* weights);

private:
    // Draws are made with int ranges; a longer list cannot be addressed.
    static int CountOf(std::size_t size, const char* operation) {
        if (size > static_cast<std::size_t>(INT_MAX))
            throw std::length_error(std::string("ListEx::") + operation +
                                    ": the list has more than INT_MAX elements");
        return static_cast<int>(size);
    }
};
