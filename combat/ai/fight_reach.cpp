/*
 * Reads the authored distance from the graph asset and writes the result to the tree's own
 * variable, so a later call for another gun starts from the authored value again.
 */
#include "combat/ai/fight_reach.hpp"

#include <algorithm>
#include <string_view>
#include <variant>

#include "platform/ai/behaviour_tree.hpp"

namespace {
constexpr std::string_view kHoldVariable = "MaxWithinDistance";
}  // namespace

void KeepFightDistanceInReach(engine::BehaviourTree& tree, float gunReach) {
    const engine::BehaviourTreeAsset* graph = tree.Graph.Get();
    if (!graph) return;
    for (const engine::BtVariable& v : graph->Variables()) {
        if (v.name != kHoldVariable || !std::holds_alternative<float>(v.value)) continue;
        // With 10 authored, a reach of 6 gives min(10, 5.4) = 5.4, while a reach of 20 keeps 10.
        tree.Variables().SetFloat(kHoldVariable,
                                  std::min(std::get<float>(v.value), gunReach * kFightInsideReach));
        return;
    }
}
