/*
 * Turns JSON text into a checked asset: typed variables plus a flat, depth-first list of nodes.
 * Load reads a file and calls Parse, which passes the parsed JSON to FromJson; that reads the
 * variables first, because the node parser checks task fields against them, and then descends from
 * the root. The first problem throws a BehaviourTreeError carrying the source and a
 * slash-separated path to the spot, so no half-built asset is returned. Tasks are created during
 * parsing only so that their own field declarations can do the checking.
 */
#include "platform/ai/bt_asset.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ai/detail/bt_graph_json.hpp"

#include "platform/ai/bt_task_registry.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

struct Composite {
    const char* name;
    BtNodeKind kind;
};
// A type name missing from this table is taken for a task and must then be in the registry.
constexpr Composite kBuiltIns[] = {
    {"Sequence", BtNodeKind::Sequence},         {"Selector", BtNodeKind::Selector},
    {"Parallel", BtNodeKind::Parallel},         {"RandomSelector", BtNodeKind::RandomSelector},
    {"Inverter", BtNodeKind::Inverter},         {"Repeater", BtNodeKind::Repeater},
    {"UntilFailure", BtNodeKind::UntilFailure}, {"Cooldown", BtNodeKind::Cooldown},
};

// Relies on the decorators lying next to each other in BtNodeKind, from Inverter to Cooldown. A
// decorator added outside that range would skip the one-child check in Node.
bool IsDecorator(BtNodeKind k) {
    return k >= BtNodeKind::Inverter && k <= BtNodeKind::Cooldown;
}

// Recursive-descent reader that fills the caller's node vector in place. It keeps references to
// everything it is given, so it must not outlive them, and the variables must be complete before
// Node is called.
class Parser {
public:
    Parser(const TaskRegistry& tasks, const std::string& source, std::vector<BtNode>& nodes,
           const std::vector<BtVariable>& variables, BtVariableRule rule)
        : tasks_(tasks), source_(source), nodes_(nodes), variables_(variables), rule_(rule) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw BehaviourTreeError(source_, where, what);
    }

    // Appends the node, then its children recursively, and returns its index. A parent precedes
    // its children, and a subtree fills the range from its index up to, but not including, end.
    // For a Sequence at 0 holding two tasks, the tasks get 1 and 2 with ends 2 and 3, and the
    // Sequence ends at 3.
    uint32_t Node(const Json& j, const std::string& where) {
        if (!j.is_object()) Fail(where, "a node must be an object");
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) Fail(where, "a node needs a \"type\" string");
        const uint32_t index = static_cast<uint32_t>(nodes_.size());
        nodes_.emplace_back();
        {
            // This reference is kept to a small block because the recursion below grows nodes_ and
            // may move its elements; later steps go through the index again.
            BtNode& n = nodes_.back();
            n.type = type->get<std::string>();
            n.where = where;
            n.kind = BtNodeKind::Task;
            // Built-in names are matched before the registry is asked, so a registered task with
            // one of these names can't be reached from a graph.
            for (const auto& c : kBuiltIns)
                if (n.type == c.name) n.kind = c.kind;
            if (n.kind == BtNodeKind::Task && !tasks_.Has(n.type))
                Fail(where + "/type", "unknown node type '" + n.type + "'");
        }
        const BtNodeKind kind = nodes_[index].kind;
        if (kind == BtNodeKind::Task) {
            Params(j, index);
        } else {
            Settings(j, index);
            // Collected in a local vector, since the node itself may move while its children are
            // appended.
            std::vector<uint32_t> children;
            // Both keys may be present: "child" then comes first, followed by the entries of
            // "children" in array order.
            if (auto c = j.find("child"); c != j.end()) children.push_back(Node(*c, where + "/child"));
            if (auto cs = j.find("children"); cs != j.end()) {
                if (!cs->is_array()) Fail(where + "/children", "\"children\" must be an array");
                for (size_t i = 0; i < cs->size(); ++i)
                    children.push_back(Node((*cs)[i], where + "/children/" + std::to_string(i)));
            }
            // Composites pass with any number of children, even none. A decorator with "child" and
            // one entry in "children" counts two and fails.
            if (IsDecorator(kind) && children.size() != 1)
                Fail(where,
                     nodes_[index].type + " needs exactly one child, has " + std::to_string(children.size()));
            nodes_[index].children = std::move(children);
        }
        nodes_[index].end = static_cast<uint32_t>(nodes_.size());
        return index;
    }

private:
    float Number(const Json& j, const std::string& where, const char* key) const {
        if (!j.is_number()) Fail(where + "/" + key, std::string("\"") + key + "\" must be a number");
        return j.get<float>();
    }

    // A setting is accepted only on the kind that owns it, so "count" on a Cooldown fails just
    // like a misspelt key. Settings left out keep the defaults of BtNode.
    void Settings(const Json& j, uint32_t index) {
        BtNode& n = nodes_[index];
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "name" || key == "child" || key == "children") continue;
            if (n.kind == BtNodeKind::Repeater && key == "count") {
                // The fraction is cut off: a count of 2.9 becomes 2.
                n.repeatCount = static_cast<int32_t>(Number(*it, n.where, "count"));
            } else if (n.kind == BtNodeKind::Repeater && key == "repeatForever" && it->is_boolean()) {
                n.repeatForever = it->get<bool>();
            } else if (n.kind == BtNodeKind::Repeater && key == "endOnFailure" && it->is_boolean()) {
                n.endOnFailure = it->get<bool>();
            } else if (n.kind == BtNodeKind::Cooldown && key == "duration") {
                n.cooldown = Number(*it, n.where, "duration");
            } else {
                Fail(n.where + "/" + key, n.type + " has no setting '" + key + "'");
            }
        }
    }

    // Stores each key but "type" as a parameter: an object binds the field to a variable, other
    // accepted values are literals. So 3 becomes a Number literal and {"var": "goal"} a Tree
    // binding to "goal". Types are not compared until Check.
    void Params(const Json& j, uint32_t index) {
        BtNode& n = nodes_[index];
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            BtParam p;
            p.name = key;
            const Json& v = *it;
            if (v.is_object()) {
                auto var = v.find("var");
                auto global = v.find("global");
                // "var" wins when both keys are given; further keys in the object are not looked
                // at.
                if (var != v.end() && var->is_string()) {
                    p.source = BtParam::Source::Tree;
                    p.variable = var->get<std::string>();
                } else if (global != v.end() && global->is_string()) {
                    p.source = BtParam::Source::Global;
                    p.variable = global->get<std::string>();
                } else {
                    Fail(n.where + "/" + key,
                         "field '" + key + "' must be a literal, {\"var\": name} or {\"global\": name}");
                }
            } else if (v.is_number()) {
                p.literal = BtParam::Literal::Number;
                p.number = v.get<double>();
            } else if (v.is_boolean()) {
                p.literal = BtParam::Literal::Bool;
                p.flag = v.get<bool>();
            } else if (v.is_string()) {
                p.literal = BtParam::Literal::String;
                p.text = v.get<std::string>();
            } else if (!v.is_null()) {
                // Arrays end up here. A null passes and leaves the parameter's literal at its
                // default.
                Fail(n.where + "/" + key, "field '" + key + "' has a value no task field can take");
            }
            n.params.push_back(std::move(p));
        }
        // Has to follow the loop, because the binder looks fields up in the finished parameter
        // list.
        Check(index);
    }

    // Builds the task once and lets it declare its fields, to catch misspelt or mistyped ones now.
    class CheckingBinder final : public TaskBinder {
    public:
        CheckingBinder(const Parser& parser, const BtNode& node) : parser_(parser), node_(node) {}
        std::vector<std::string> seen;

    protected:
        // Called from the task's Bind for a field it declares. Notes the name for Check, then
        // tests the node's parameter of that name against the field's type. A field the graph
        // doesn't mention is fine and keeps its default.
        BtVariable* Resolve(std::string_view name, BtType type, BtValue defaultValue) override {
            seen.emplace_back(name);
            // One scratch variable serves all fields and is overwritten at each call. That is
            // enough here, since the task is bound but never run.
            scratch_.name = std::string(name);
            scratch_.value = std::move(defaultValue);
            const BtParam* p = node_.Param(name);
            if (!p) return &scratch_;
            const std::string at = node_.where + "/" + p->name;
            if (p->source == BtParam::Source::Literal) {
                // The literal only has to convert: 2 suits a Float or an Int field, 2.5 only a
                // Float.
                if (!LiteralAs(*p, type))
                    parser_.Fail(at, "field '" + p->name + "' of " + node_.type + " needs a " +
                                         BtTypeName(type) + " value");
            } else if (p->source == BtParam::Source::Tree) {
                const BtVariable* declared = nullptr;
                for (const auto& v : parser_.variables_)
                    if (v.name == p->variable) declared = &v;
                // Variables must match the type exactly, unlike literals: an Int variable can't
                // feed a Float field.
                if (declared && declared->Type() != type)
                    parser_.Fail(at, "field '" + p->name + "' of " + node_.type + " is a " +
                                         BtTypeName(type) + " but variable '" + declared->name + "' is a " +
                                         BtTypeName(declared->Type()));
                // Under any other rule an undeclared name is accepted, and its type stays
                // unchecked at this point.
                if (!declared && parser_.rule_ == BtVariableRule::Declared)
                    parser_.Fail(at, "field '" + p->name + "' of " + node_.type + " names variable '" +
                                         p->variable + "', which the tree does not declare");
            } else if (parser_.tasks_.DeclaresGlobals()) {
                // Globals are checked only when the registry declares some; otherwise any global
                // name is let through.
                const std::optional<BtType> global = parser_.tasks_.GlobalType(p->variable);
                if (!global)
                    parser_.Fail(at, "field '" + p->name + "' of " + node_.type + " names global '" +
                                         p->variable + "', which nothing publishes");
                if (*global != type)
                    parser_.Fail(at, "field '" + p->name + "' of " + node_.type + " is a " +
                                         BtTypeName(type) + " but global '" + p->variable + "' is a " +
                                         BtTypeName(*global));
            }
            return &scratch_;
        }

    private:
        const Parser& parser_;
        const BtNode& node_;
        BtVariable scratch_;
    };

    // Creates a throwaway task and binds it, which checks each declared field in Resolve. What
    // remains is the reverse case: a parameter that matches no declared field.
    void Check(uint32_t index) {
        const BtNode& n = nodes_[index];
        std::unique_ptr<Task> task = tasks_.Create(n.type);
        CheckingBinder binder(*this, n);
        task->Bind(binder);
        // Must come after Bind, which fills the list of seen names. "name" is let through even
        // when the task has no such field.
        for (const BtParam& p : n.params) {
            bool known = false;
            for (const auto& s : binder.seen) known = known || s == p.name;
            if (!known && p.name != "name")
                Fail(n.where + "/" + p.name, n.type + " has no field '" + p.name + "'");  // a label
        }
    }

    const TaskRegistry& tasks_;
    const std::string& source_;
    std::vector<BtNode>& nodes_;
    const std::vector<BtVariable>& variables_;
    BtVariableRule rule_;
};

BtValue VariableValue(const Json& j, BtType type, const std::string& source, const std::string& where,
                      const std::string& fail) {
    switch (type) {
        case BtType::Float:
            if (j.is_number()) return j.get<float>();
            break;
        case BtType::Int:
            if (j.is_number_integer()) return j.get<int32_t>();
            break;
        case BtType::Bool:
            if (j.is_boolean()) return j.get<bool>();
            break;
        case BtType::String:
            if (j.is_string()) return j.get<std::string>();
            break;
        // Object references can't be written in JSON, so null is the one value allowed and gives
        // the type's default.
        case BtType::Object:
        case BtType::ObjectList:
            if (j.is_null()) return DefaultBtValue(type);
            break;
    }
    throw BehaviourTreeError(source, where, fail);
}

}  // namespace

namespace {
// With a path the text reads like "a.json: /root/type: message"; an empty path, used for faults of
// the whole document, drops the middle part.
std::string Spell(const std::string& source, const std::string& where, const std::string& message) {
    return source + ": " + (where.empty() ? "" : where + ": ") + message;
}
}  // namespace

// The base class is initialised first, so Spell reads both strings before they are moved into the
// members.
BehaviourTreeError::BehaviourTreeError(const std::string& source, std::string where, std::string message)
    : std::runtime_error(Spell(source, where, message)),
      where_(std::move(where)),
      message_(std::move(message)) {}

// The pointer leads into params and holds only while that vector is unchanged; nullptr means the
// graph doesn't set the field.
const BtParam* BtNode::Param(std::string_view name) const {
    for (const auto& p : params)
        if (p.name == name) return &p;
    return nullptr;
}

// Converts a literal to the field's type, or returns nullopt when its kind doesn't fit. Kinds are
// not mixed: the string "3" is no number and 1 is no bool.
std::optional<BtValue> LiteralAs(const BtParam& p, BtType type) {
    switch (type) {
        case BtType::Float:
            if (p.literal == BtParam::Literal::Number) return static_cast<float>(p.number);
            break;
        case BtType::Int:
            // Numbers are held as doubles, so wholeness is tested by value: 4.0 gives 4, while 4.5
            // falls through to nullopt.
            if (p.literal == BtParam::Literal::Number && std::floor(p.number) == p.number)
                return static_cast<int32_t>(p.number);
            break;
        case BtType::Bool:
            if (p.literal == BtParam::Literal::Bool) return p.flag;
            break;
        case BtType::String:
            if (p.literal == BtParam::Literal::String) return p.text;
            break;
        case BtType::Object:
        case BtType::ObjectList:
            if (p.literal == BtParam::Literal::Null) return DefaultBtValue(type);
            break;
    }
    return std::nullopt;
}

std::shared_ptr<BehaviourTreeAsset> BehaviourTreeAsset::Parse(std::string_view text,
                                                              const TaskRegistry& tasks, std::string source,
                                                              BtVariableRule rule) {
    // With exceptions switched off, a syntax error yields a discarded value, which lets it be
    // reported as a BehaviourTreeError like the other faults.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw BehaviourTreeError(source, "", "not valid JSON");
    return BtGraphJson::FromJson(j, tasks, std::move(source), rule);
}

std::shared_ptr<BehaviourTreeAsset> BtGraphJson::FromJson(const nlohmann::json& j, const TaskRegistry& tasks,
                                                          std::string source, BtVariableRule rule) {
    auto asset = std::make_shared<BehaviourTreeAsset>();
    asset->source_ = std::move(source);
    // Refers to the asset's own copy, since the parameter has just been moved from. The parser
    // keeps this reference as well.
    const std::string& src = asset->source_;
    if (!j.is_object()) throw BehaviourTreeError(src, "", "the tree must be a JSON object");

    if (auto vars = j.find("variables"); vars != j.end()) {
        if (!vars->is_array()) throw BehaviourTreeError(src, "/variables", "\"variables\" must be an array");
        for (size_t i = 0; i < vars->size(); ++i) {
            const Json& v = (*vars)[i];
            const std::string where = "/variables/" + std::to_string(i);
            // Each contains test must stand before its access: operator[] on a const Json requires
            // the key to exist.
            if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
                !v["type"].is_string())
                throw BehaviourTreeError(src, where, "a variable needs a \"name\" and a \"type\"");
            auto type = BtTypeFromName(v["type"].get<std::string>());
            if (!type)
                throw BehaviourTreeError(src, where + "/type",
                                         "unknown type '" + v["type"].get<std::string>() +
                                             "' (float, int, bool, string, object, objectList)");
            std::string name = v["name"].get<std::string>();
            for (const auto& existing : asset->variables_)
                if (existing.name == name)
                    throw BehaviourTreeError(src, where + "/name",
                                             "variable '" + name + "' is declared twice");
            // A variable without "value" starts at its type's default; an explicit null is checked
            // like any value and fits only the object types.
            BtValue value =
                v.contains("value")
                    ? VariableValue(v["value"], *type, src, where + "/value",
                                    std::string("the value does not fit type ") + BtTypeName(*type))
                    : DefaultBtValue(*type);
            asset->variables_.push_back({std::move(name), std::move(value)});
        }
    }
    if (auto r = j.find("restartWhenComplete"); r != j.end()) {
        if (!r->is_boolean())
            throw BehaviourTreeError(src, "/restartWhenComplete",
                                     "\"restartWhenComplete\" must be true or false");
        asset->restart_ = r->get<bool>();
    }
    // Rejects misspelt top-level keys, which would otherwise be ignored silently. "kind" is
    // allowed but not read here.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "variables" && it.key() != "restartWhenComplete" && it.key() != "root" &&
            it.key() != "kind")
            throw BehaviourTreeError(
                src, "/" + it.key(),
                "unknown entry '" + it.key() + "' (expected variables, restartWhenComplete, root)");
    auto root = j.find("root");
    if (root == j.end()) throw BehaviourTreeError(src, "", "the tree has no \"root\" node");
    Parser parser(tasks, src, asset->nodes_, asset->variables_, rule);
    // The returned index is not needed: nodes_ starts empty, so the root is always node 0.
    parser.Node(*root, "/root");
    return asset;
}

std::shared_ptr<BehaviourTreeAsset> BehaviourTreeAsset::Load(const std::string& path,
                                                             const TaskRegistry& tasks) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BehaviourTreeError(path, "", "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The path doubles as the source named in errors, and the variable rule is left at Parse's
    // default.
    auto asset = Parse(text.str(), tasks, path);
    asset->SetPath(path);
    return asset;
}

}  // namespace engine
