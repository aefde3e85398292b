#pragma once
// Reading a behaviour-tree graph from a parsed document (BehaviourTreeAsset::Parse parses the text).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ai/bt_asset.hpp"

namespace engine {

struct BtGraphJson {
    // As BehaviourTreeAsset::Parse; a "kind" key is allowed beside the graph's own.
    static std::shared_ptr<BehaviourTreeAsset> FromJson(const nlohmann::json& doc, const TaskRegistry& tasks,
                                                        std::string source, BtVariableRule rule);
};

}  // namespace engine
