#pragma once
// Runtime description of a behaviour class: its name, how to make one, which hooks it overrides, its
// editor-set fields and the operations content may wire to events. Each class declares these once, in a
// static Reflect function; instantiate, the content loader and writer and the debug dump all use it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/reflect/field_type.hpp"

namespace engine {

class Behaviour;
class SceneObject;

// What a behaviour's scene rule sees when its scene file is read: every object the file made (template
// copies included) and how many scenes the build list names.
struct SceneRuleContext {
    const std::vector<SceneObject*>& objects;
    size_t buildScenes = 0;
};
// A fact about a whole scene that no single field can state (a game mode needs spawn points): adds one
// line per fault found.
using SceneRule =
    std::function<void(const Behaviour&, const SceneRuleContext&, std::vector<std::string>& faults)>;

// The one optional constant argument an editor-wired call may carry.
using WiredArg = std::variant<std::monostate, bool, int32_t, float, std::string>;

struct OperationInfo {
    std::string name;
    // Which argument kind it takes (the index of the WiredArg alternative; 0 = none).
    size_t argIndex = 0;
    std::function<void(Behaviour&, const WiredArg&)> invoke;
};

enum FieldFlags : uint32_t {
    kFieldNone = 0,
    kFieldHidden = 1u << 0,  // not shown in the debug dump
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Behaviour> (*create)() = nullptr;  // null for abstract classes
    bool (*isInstance)(const Behaviour*) = nullptr;
    uint32_t hookMask = 0;
    std::vector<FieldInfo> fields;  // base class fields first
    std::vector<OperationInfo> operations;
    SceneRule sceneRule;  // this class's own; a base class's rule applies too

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // A default-made instance for comparisons (the writer leaves out fields at their defaults).
    const Behaviour* Defaults() const;

private:
    mutable std::unique_ptr<Behaviour> defaults_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member, uint32_t flags = 0) {
        info_.fields.push_back(FieldInfo::Make<C, V>(std::move(name), member, flags));
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        info_.operations.push_back(
            {std::move(name), 0, [fn](Behaviour& b, const WiredArg&) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        constexpr size_t index = std::is_same_v<Arg, bool>          ? 1
                                 : std::is_same_v<Arg, int32_t>     ? 2
                                 : std::is_same_v<Arg, float>       ? 3
                                 : std::is_same_v<Arg, std::string> ? 4
                                                                    : 0;
        static_assert(index != 0, "wired operations take none, bool, int, float or string");
        info_.operations.push_back({std::move(name), index, [fn](Behaviour& b, const WiredArg& a) {
                                        (static_cast<T&>(b).*fn)(std::get<index>(a));
                                    }});
        return *this;
    }

    TypeBuilder& Rule(void (*fn)(const T&, const SceneRuleContext&, std::vector<std::string>&)) {
        info_.sceneRule = [fn](const Behaviour& b, const SceneRuleContext& c, std::vector<std::string>& f) {
            fn(static_cast<const T&>(b), c, f);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

// Process-wide map from type names to behaviour types, for the content loader. Filled at start by the
// engine's and the game's explicit registration functions; read-only afterwards.
class TypeRegistry {
public:
    static void Add(const TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
