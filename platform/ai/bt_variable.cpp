/*
 * Names, defaults and storage for the typed variables that trees and tasks share. Each variable
 * has its own heap allocation, so its address holds while the set grows and bound tasks can keep
 * their pointers. The set refuses a value of another type instead of converting it.
 */
#include "platform/ai/bt_variable.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

const char* BtTypeName(BtType type) {
    switch (type) {
        case BtType::Float:
            return "float";
        case BtType::Int:
            return "int";
        case BtType::Bool:
            return "bool";
        case BtType::String:
            return "string";
        case BtType::Object:
            return "object";
        case BtType::ObjectList:
            return "objectList";
    }
    return "?";
}

// Walks the enumerators by number, so ObjectList must stay the last one; a type placed after it
// would not be found.
std::optional<BtType> BtTypeFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(BtType::ObjectList); ++i)
        if (name == BtTypeName(static_cast<BtType>(i))) return static_cast<BtType>(i);
    return std::nullopt;
}

// The variant's active alternative is the variable's type, so each case must build exactly its own
// C++ type: 0.0f under Int would create a Float.
BtValue DefaultBtValue(BtType type) {
    switch (type) {
        case BtType::Float:
            return 0.0f;
        case BtType::Int:
            return int32_t{0};
        case BtType::Bool:
            return false;
        case BtType::String:
            return std::string();
        case BtType::Object:
            return Ref<SceneObject>();
        case BtType::ObjectList:
            return ObjectList();
    }
    return 0.0f;
}

BtVariable* BtVariableSet::Find(std::string_view name) {
    for (auto& v : vars_)
        if (v->name == name) return v.get();
    return nullptr;
}

const BtVariable* BtVariableSet::Find(std::string_view name) const {
    for (const auto& v : vars_)
        if (v->name == name) return v.get();
    return nullptr;
}

BtVariable* BtVariableSet::FindOrAdd(std::string_view name, BtType type) {
    if (BtVariable* v = Find(name)) return v->Type() == type ? v : nullptr;
    vars_.push_back(std::make_unique<BtVariable>(BtVariable{std::string(name), DefaultBtValue(type)}));
    return vars_.back().get();
}

bool BtVariableSet::Set(std::string_view name, BtValue value) {
    BtVariable* v = FindOrAdd(name, TypeOf(value));
    if (!v) {
        // FindOrAdd gives null only for an existing name of another type, so this second Find
        // cannot fail.
        Log::Error("Behaviour tree variable '" + std::string(name) + "' is a " +
                   BtTypeName(Find(name)->Type()) + ", not a " + BtTypeName(TypeOf(value)));
        return false;
    }
    // Replaced in place, so tasks bound to the variable see the new value at their next read.
    v->value = std::move(value);
    return true;
}

}  // namespace engine
