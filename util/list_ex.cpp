#include "util/list_ex.hpp"

#include <cmath>

int ListEx::GetRandomWeightedIndex(std::span<const float> weights) {
    if (weights.empty()) return -1;

    float sum = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        float w = weights[i];
        if (std::isinf(w) && w > 0.0f) return static_cast<int>(i);
        if (w >= 0.0f) sum += w;  // false for NaN as well
    }

    float r = engine::Random::Value();
    float total = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        float w = weights[i];
        if (!(w > 0.0f)) continue;  // zero, negative, NaN
        total += w / sum;
        if (r <= total) return static_cast<int>(i);
    }
    // Every weight was unusable, or rounding left the running total just short of a draw near 1.
    return -1;
}

int ListEx::GetRandomWeightedIndex(const std::vector<float>* weights) {
    if (weights == nullptr) return -1;
    return GetRandomWeightedIndex(std::span<const float>(*weights));
}
