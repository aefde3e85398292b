#pragma once
// A scripted component attached to one scene object. The engine calls its hooks at fixed moments of the
// frame (see docs/architecture.md); only the hooks a class overrides are ever dispatched. A behaviour on
// an inactive object runs no hooks; a disabled one runs no first-frame, per-frame or physics-step hooks.
//
// Every behaviour class starts its body with ARENA_BEHAVIOUR(Class, Base) and may declare a static
// Reflect(engine::TypeBuilder<Class>&) listing its editor-set fields and wired operations.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/reflect/type_info.hpp"
#include "platform/scene/routine.hpp"

namespace engine {

class SceneObject;
class Engine;
struct Contact;
struct WalkerHit;
class Collider;

enum HookBit : uint32_t {
    kHookOnCreate = 1u << 0,
    kHookSwitchedOn = 1u << 1,
    kHookSwitchedOff = 1u << 2,
    kHookFirstFrame = 1u << 3,
    kHookFrame = 1u << 4,
    kHookAfterFrame = 1u << 5,
    kHookPhysicsStep = 1u << 6,
    kHookDestroyed = 1u << 7,
    kHookFocusChanged = 1u << 8,
    kHookQuit = 1u << 9,
    kHookContactBegin = 1u << 10,
    kHookContactEnd = 1u << 11,
    kHookOverlapBegin = 1u << 12,
    kHookOverlapEnd = 1u << 13,
    kHookWalkerHit = 1u << 14,
    kHookIkPass = 1u << 15,
    kHookImmediateUi = 1u << 16,
};

class Behaviour : public Object {
public:
    static constexpr std::string_view kTypeName = "Behaviour";
    ~Behaviour() override;

    virtual const TypeInfo& Type() const = 0;
    SceneObject& Obj() const { return *object_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and past its enable hook.
    bool IsLive() const { return enabledState_; }

    template <class T>
    T* GetBehaviour() const;

    // Frame routines hosted by this behaviour. The first step runs inside StartRoutine.
    RoutineHandle StartRoutine(FrameRoutine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- Hooks (override the ones you need) ---
    virtual void OnCreate() {}      // creation: once, when the object first is active in the hierarchy
    virtual void OnSwitchedOn() {}  // after OnCreate and at every later activation / enable
    virtual void OnSwitchedOff() {}
    virtual void OnFirstFrame() {}  // first frame: once, before the first OnFrame or OnPhysicsStep
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroyed() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnQuit() {}
    // Filled by the physics, animation and interface layers.
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnOverlapBegin(Collider&) {}
    virtual void OnOverlapEnd(Collider&) {}
    virtual void OnWalkerHit(const WalkerHit&) {}
    virtual void OnIkPass(int /*layer*/) {}
    virtual void OnImmediateUi() {}

    // Reuse by an object pool: called on a parked copy's behaviour before the copy is handed out again,
    // before its reflected fields are set back to the template's. A behaviour that puts every other
    // member back to its freshly made value answers true and is kept; the default answers false and the
    // pool replaces the behaviour with a new one (a fresh copy's behaviour, at the cost of making it).
    virtual bool ResetForReuse() { return false; }

    uint32_t HookMask() const { return hookMask_; }
    bool HasHook(HookBit bit) const { return (hookMask_ & bit) != 0; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class RoutineScheduler;

    SceneObject* object_ = nullptr;
    uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnSwitchedOn delivered and not yet undone by OnSwitchedOff
    bool destroying_ = false;
    uint32_t listIndex_[5] = {~0u, ~0u, ~0u, ~0u, ~0u};  // position in the engine's hook lists
    uint32_t routineHead_ = 0;                           // first of this host's routines (intrusive list)
    // When it joined the every-frame pass, on the engine's count of joinings: where it stands in the
    // pass, comparable with any other behaviour's.
    uint32_t frameListedAt_ = 0;
};

namespace detail {
// Which hooks does T override? A hook T does not override still has Behaviour's member type.
template <class T>
struct HookProbe {
    template <class M>
    static constexpr bool Overrides(M) {
        return !std::is_same_v<M, decltype(&Behaviour::OnFrame)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnFocusChanged)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnContactBegin)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnOverlapBegin)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnWalkerHit)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnIkPass)>;
    }
    static constexpr uint32_t Mask() {
        uint32_t m = 0;
        if (Overrides(&T::OnCreate)) m |= kHookOnCreate;
        if (Overrides(&T::OnSwitchedOn)) m |= kHookSwitchedOn;
        if (Overrides(&T::OnSwitchedOff)) m |= kHookSwitchedOff;
        if (Overrides(&T::OnFirstFrame)) m |= kHookFirstFrame;
        if (Overrides(&T::OnFrame)) m |= kHookFrame;
        if (Overrides(&T::OnAfterFrame)) m |= kHookAfterFrame;
        if (Overrides(&T::OnPhysicsStep)) m |= kHookPhysicsStep;
        if (Overrides(&T::OnDestroyed)) m |= kHookDestroyed;
        if (Overrides(&T::OnFocusChanged)) m |= kHookFocusChanged;
        if (Overrides(&T::OnQuit)) m |= kHookQuit;
        if (Overrides(&T::OnContactBegin)) m |= kHookContactBegin;
        if (Overrides(&T::OnContactEnd)) m |= kHookContactEnd;
        if (Overrides(&T::OnOverlapBegin)) m |= kHookOverlapBegin;
        if (Overrides(&T::OnOverlapEnd)) m |= kHookOverlapEnd;
        if (Overrides(&T::OnWalkerHit)) m |= kHookWalkerHit;
        if (Overrides(&T::OnIkPass)) m |= kHookIkPass;
        if (Overrides(&T::OnImmediateUi)) m |= kHookImmediateUi;
        return m;
    }
};

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T, class Base>
TypeInfo MakeTypeInfo() {
    TypeInfo info;
    info.name = std::string(T::kTypeName);
    static_assert(std::is_base_of_v<Base, T>, "ARENA_BEHAVIOUR names a base the class does not derive from");
    if constexpr (!std::is_same_v<Base, Behaviour>) {
        const TypeInfo& base = Base::StaticType();
        info.base = &base;
        info.fields = base.fields;
        info.operations = base.operations;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
    }
    info.isInstance = [](const Behaviour* b) { return dynamic_cast<const T*>(b) != nullptr; };
    info.hookMask = HookProbe<T>::Mask();
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
    return info;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    return T::StaticType();
}

namespace detail {
// A class that declares itself with ARENA_BEHAVIOUR (rather than only inheriting a declared base), so its
// type description is its own and its base chain mirrors the C++ one.
template <class T>
concept DeclaredBehaviour = requires {
    typename T::DeclaredClass;
    static_cast<T*>(static_cast<Behaviour*>(nullptr));
}
&&std::is_same_v<typename T::DeclaredClass, T>;

// `b` as a T, or nullptr. Declared behaviour classes are told by an exact compare and a walk up the
// reflected base chain: look-ups run many times a frame, and a dynamic_cast that fails across the
// libraries' boundaries compares type names. Other kinds (interfaces a behaviour may also implement) keep
// the dynamic_cast.
template <class T>
T* AsKind(Behaviour* b) {
    if constexpr (DeclaredBehaviour<std::remove_const_t<T>>) {
        return b->Type().IsA(std::remove_const_t<T>::StaticType()) ? static_cast<T*>(b) : nullptr;
    } else {
        return dynamic_cast<T*>(b);
    }
}
}  // namespace detail

}  // namespace engine

// Declares a behaviour class to the engine: its type name, its base class (for inherited fields) and its
// type description. Place it first in the class body.
#define ARENA_BEHAVIOUR(Class_, Base_)                                                          \
public:                                                                                         \
    static constexpr std::string_view kTypeName = #Class_;                                      \
    using DeclaredClass = Class_;                                                               \
    static const ::engine::TypeInfo& StaticType() {                                             \
        static const ::engine::TypeInfo info = ::engine::detail::MakeTypeInfo<Class_, Base_>(); \
        return info;                                                                            \
    }                                                                                           \
    const ::engine::TypeInfo& Type() const override {                                           \
        return StaticType();                                                                    \
    }                                                                                           \
                                                                                                \
private:                                                                                        \
    template <class>                                                                            \
    friend struct ::engine::detail::HookProbe;                                                  \
    template <class, class>                                                                     \
    friend ::engine::TypeInfo engine::detail::MakeTypeInfo();                                   \
                                                                                                \
public:
