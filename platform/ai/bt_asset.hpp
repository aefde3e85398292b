#pragma once
// A behaviour-tree graph as authored (JSON), checked and flattened when it loads. Every tree component
// that uses it builds its own instance (task objects, node states, variables) from it.
//
//   {
//     "variables": [ {"name": "Target", "type": "object"}, {"name": "Range", "type": "float", "value": 4} ],
//     "restartWhenComplete": true,
//     "root": { "type": "Selector", "children": [
//       { "type": "Sequence", "children": [
//         { "type": "PickNearest", "list": {"global": "All Players"}, "result": {"var": "Target"} },
//         { "type": "Cooldown", "duration": 2, "child": { "type": "MoveToObject", "target": {"var": "Target"}
//         } }
//       ]},
//       { "type": "Wander" }
//     ]}
//   }
//
// Node types: Sequence, Selector, Parallel, RandomSelector (children); Inverter, Repeater (count,
// repeatForever, endOnFailure), UntilFailure, Cooldown (duration) (one child); any registered task name.
// A task field is a literal, {"var": name} (a tree variable) or {"global": name}. Any node may carry a
// "name" label (a task that declares a field "name" takes it as that field).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ai/bt_variable.hpp"
#include "platform/reflect/asset.hpp"

namespace engine {

class TaskRegistry;
struct BtGraphJson;

// what() is "source: /json/pointer: message"; the pointer is empty for faults of the whole document.
class BehaviourTreeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    BehaviourTreeError(const std::string& source, std::string where, std::string message);
    const std::string& Where() const { return where_; }
    const std::string& Message() const { return message_; }

private:
    std::string where_;
    std::string message_;
};

// Whether a task field may name a tree variable the graph does not declare. Authored graphs declare
// theirs, so a misspelt name is caught; graphs built in code may rely on variables set from outside.
enum class BtVariableRule : uint8_t { Loose, Declared };

enum class BtNodeKind : uint8_t {
    Sequence,
    Selector,
    Parallel,
    RandomSelector,
    Inverter,
    Repeater,
    UntilFailure,
    Cooldown,
    Task,
};

// A task field as the graph gives it.
struct BtParam {
    enum class Source : uint8_t { Literal, Tree, Global };
    enum class Literal : uint8_t { Null, Number, Bool, String };
    std::string name;
    Source source = Source::Literal;
    std::string variable;
    Literal literal = Literal::Null;
    double number = 0.0;
    bool flag = false;
    std::string text;
};

// The literal as a value of `type`, or nothing when it does not fit.
std::optional<BtValue> LiteralAs(const BtParam& param, BtType type);

struct BtNode {
    BtNodeKind kind = BtNodeKind::Task;
    std::string type;   // as written: "Sequence", "MoveToObject", ...
    std::string where;  // its place in the graph as a JSON pointer, for messages: "/root/children/1"
    std::vector<uint32_t> children;
    uint32_t end = 0;  // one past the last node of its subtree (nodes are stored depth-first)
    int32_t repeatCount = 1;
    bool repeatForever = false;
    bool endOnFailure = false;
    float cooldown = 0.0f;
    std::vector<BtParam> params;
    const BtParam* Param(std::string_view name) const;
};

class BehaviourTreeAsset : public Asset {
public:
    static constexpr std::string_view kAssetTypeName = "BehaviourTreeAsset";

    // Throws BehaviourTreeError naming the source and the place in the graph of what is wrong: bad JSON,
    // an unknown node type, a decorator without exactly one child, a field the task does not have, a
    // value or variable of the wrong type, a global the registry does not know (when it declares any).
    static std::shared_ptr<BehaviourTreeAsset> Parse(std::string_view json, const TaskRegistry& tasks,
                                                     std::string source = "behaviour tree",
                                                     BtVariableRule rule = BtVariableRule::Loose);
    static std::shared_ptr<BehaviourTreeAsset> Load(const std::string& path, const TaskRegistry& tasks);

    const std::vector<BtNode>& Nodes() const { return nodes_; }
    const std::vector<BtVariable>& Variables() const { return variables_; }
    bool RestartWhenComplete() const { return restart_; }
    const std::string& Source() const { return source_; }

private:
    friend BtGraphJson;  // builds the graph from its document

    std::vector<BtNode> nodes_;
    std::vector<BtVariable> variables_;
    bool restart_ = true;
    std::string source_;
};

}  // namespace engine
