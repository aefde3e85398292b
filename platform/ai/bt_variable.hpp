#pragma once
// Named, typed variables of behaviour trees: each tree's own set and the global set every tree shares.
// A variable keeps its address for its set's life, so tasks bind to it once and read it every tick.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/object.hpp"

namespace engine {

class SceneObject;

using ObjectList = std::vector<Ref<SceneObject>>;
// The alternatives' order is the variable type (BtType).
using BtValue = std::variant<float, int32_t, bool, std::string, Ref<SceneObject>, ObjectList>;

enum class BtType : uint8_t { Float, Int, Bool, String, Object, ObjectList };

const char* BtTypeName(BtType type);
std::optional<BtType> BtTypeFromName(std::string_view name);
BtValue DefaultBtValue(BtType type);
inline BtType TypeOf(const BtValue& v) {
    return static_cast<BtType>(v.index());
}

template <class T>
constexpr BtType BtTypeOf() {
    if constexpr (std::is_same_v<T, float>)
        return BtType::Float;
    else if constexpr (std::is_same_v<T, int32_t>)
        return BtType::Int;
    else if constexpr (std::is_same_v<T, bool>)
        return BtType::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return BtType::String;
    else if constexpr (std::is_same_v<T, Ref<SceneObject>>)
        return BtType::Object;
    else {
        static_assert(std::is_same_v<T, ObjectList>, "not a behaviour tree variable type");
        return BtType::ObjectList;
    }
}

struct BtVariable {
    std::string name;
    BtValue value;
    BtType Type() const { return TypeOf(value); }
};

class BtVariableSet {
public:
    BtVariable* Find(std::string_view name);
    const BtVariable* Find(std::string_view name) const;
    // The variable, made with the type's default value when absent. nullptr when it exists with
    // another type.
    BtVariable* FindOrAdd(std::string_view name, BtType type);

    // Sets (adding when absent). False, with an error logged, when it exists with another type.
    bool Set(std::string_view name, BtValue value);
    bool SetFloat(std::string_view name, float v) { return Set(name, v); }
    bool SetInt(std::string_view name, int32_t v) { return Set(name, v); }
    bool SetBool(std::string_view name, bool v) { return Set(name, v); }
    bool SetString(std::string_view name, std::string v) { return Set(name, std::move(v)); }
    bool SetObject(std::string_view name, Ref<SceneObject> v) { return Set(name, v); }
    bool SetObjectList(std::string_view name, ObjectList v) { return Set(name, std::move(v)); }

    // The value, or the type's default when absent or of another type.
    float GetFloat(std::string_view name) const { return Get<float>(name); }
    int32_t GetInt(std::string_view name) const { return Get<int32_t>(name); }
    bool GetBool(std::string_view name) const { return Get<bool>(name); }
    std::string GetString(std::string_view name) const { return Get<std::string>(name); }
    Ref<SceneObject> GetObject(std::string_view name) const { return Get<Ref<SceneObject>>(name); }
    ObjectList GetObjectList(std::string_view name) const { return Get<ObjectList>(name); }

    size_t Count() const { return vars_.size(); }
    const BtVariable& At(size_t i) const { return *vars_[i]; }

private:
    template <class T>
    T Get(std::string_view name) const {
        const BtVariable* v = Find(name);
        if (const T* t = v ? std::get_if<T>(&v->value) : nullptr) return *t;
        return T{};
    }
    std::vector<std::unique_ptr<BtVariable>> vars_;
};

}  // namespace engine
