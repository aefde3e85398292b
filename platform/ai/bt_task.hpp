#pragma once
// A leaf of a behaviour tree, written in C++ and registered by name: a condition that answers at once or
// an action that runs over several ticks. The tree calls OnStart when it enters the task, OnUpdate on
// that tick and every later one while it answers Running, and OnEnd when it answers otherwise or is
// interrupted (its tree disabled, a parallel sibling failed).
//
// Fields that the graph may set or bind to variables are declared in Bind():
//   void Bind(TaskBinder& b) override { b.Field("targetObject", target); b.Field("range", range, 5.0f); }
// A field bound in the graph to a tree or global variable reads and writes that variable; one given a
// literal, or not mentioned, holds its own value.
#include <string_view>

#include "platform/ai/bt_variable.hpp"

namespace engine {

class BehaviourTree;
class SceneObject;
class NavAgentControl;

enum class TaskStatus : uint8_t { Inactive, Success, Failure, Running };

template <class T>
class SharedVar {
public:
    const T& Get() const { return *std::get_if<T>(&var_->value); }
    void Set(T value) { *std::get_if<T>(&var_->value) = std::move(value); }
    const std::string& Name() const { return var_->name; }
    bool IsBound() const { return var_ != nullptr; }

private:
    friend class TaskBinder;
    BtVariable* var_ = nullptr;
};

// Resolves a task's fields against its node in the graph; made by the tree when it builds.
class TaskBinder {
public:
    virtual ~TaskBinder() = default;
    template <class T>
    void Field(std::string_view name, SharedVar<T>& field, T defaultValue = T{}) {
        field.var_ = Resolve(name, BtTypeOf<T>(), BtValue(std::move(defaultValue)));
    }

protected:
    virtual BtVariable* Resolve(std::string_view name, BtType type, BtValue defaultValue) = 0;
};

class Task {
public:
    virtual ~Task() = default;

    virtual void Bind(TaskBinder& /*binder*/) {}
    // Once, after binding, when the tree is built.
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() = 0;
    virtual void OnEnd() {}

    BehaviourTree& Tree() const { return *tree_; }
    SceneObject& Obj() const;
    // The navigation agent on the tree's object, or nullptr.
    NavAgentControl* Agent() const;

private:
    friend class BehaviourTree;
    BehaviourTree* tree_ = nullptr;
};

}  // namespace engine
