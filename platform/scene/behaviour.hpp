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
struct Collision;
struct ControllerColliderHit;
class Collider;

enum HookBit : uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookOnDisable = 1u << 2,
    kHookStart = 1u << 3,
    kHookUpdate = 1u << 4,
    kHookLateUpdate = 1u << 5,
    kHookFixedUpdate = 1u << 6,
    kHookOnDestroy = 1u << 7,
    kHookApplicationFocus = 1u << 8,
    kHookApplicationQuit = 1u << 9,
    kHookCollisionEnter = 1u << 10,
    kHookCollisionExit = 1u << 11,
    kHookTriggerEnter = 1u << 12,
    kHookTriggerExit = 1u << 13,
    kHookControllerHit = 1u << 14,
    kHookAnimatorIK = 1u << 15,
    kHookOnGUI = 1u << 16,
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
    bool IsActiveAndEnabled() const { return enabledState_; }

    template <class T>
    T* GetComponent() const;

    // Frame routines hosted by this behaviour. The first step runs inside StartRoutine.
    RoutineHandle StartRoutine(FrameRoutine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- Hooks (override the ones you need) ---
    virtual void Awake() {}     // creation: once, when the object first is active in the hierarchy
    virtual void OnEnable() {}  // after Awake and at every later activation / enable
    virtual void OnDisable() {}
    virtual void Start() {}  // first frame: once, before the first Update or FixedUpdate
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Filled by the physics, animation and interface layers.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnGUI() {}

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
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable delivered and not yet undone by OnDisable
    bool destroying_ = false;
    uint32_t listIndex_[5] = {~0u, ~0u, ~0u, ~0u, ~0u};  // position in the engine's hook lists
    uint32_t routineHead_ = 0;                           // first of this host's routines (intrusive list)
};

namespace detail {
// Which hooks does T override? A hook T does not override still has Behaviour's member type.
template <class T>
struct HookProbe {
    template <class M>
    static constexpr bool Overrides(M) {
        return !std::is_same_v<M, decltype(&Behaviour::Update)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnApplicationFocus)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnCollisionEnter)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnTriggerEnter)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnControllerColliderHit)> &&
               !std::is_same_v<M, decltype(&Behaviour::OnAnimatorIK)>;
    }
    static constexpr uint32_t Mask() {
        uint32_t m = 0;
        if (Overrides(&T::Awake)) m |= kHookAwake;
        if (Overrides(&T::OnEnable)) m |= kHookOnEnable;
        if (Overrides(&T::OnDisable)) m |= kHookOnDisable;
        if (Overrides(&T::Start)) m |= kHookStart;
        if (Overrides(&T::Update)) m |= kHookUpdate;
        if (Overrides(&T::LateUpdate)) m |= kHookLateUpdate;
        if (Overrides(&T::FixedUpdate)) m |= kHookFixedUpdate;
        if (Overrides(&T::OnDestroy)) m |= kHookOnDestroy;
        if (Overrides(&T::OnApplicationFocus)) m |= kHookApplicationFocus;
        if (Overrides(&T::OnApplicationQuit)) m |= kHookApplicationQuit;
        if (Overrides(&T::OnCollisionEnter)) m |= kHookCollisionEnter;
        if (Overrides(&T::OnCollisionExit)) m |= kHookCollisionExit;
        if (Overrides(&T::OnTriggerEnter)) m |= kHookTriggerEnter;
        if (Overrides(&T::OnTriggerExit)) m |= kHookTriggerExit;
        if (Overrides(&T::OnControllerColliderHit)) m |= kHookControllerHit;
        if (Overrides(&T::OnAnimatorIK)) m |= kHookAnimatorIK;
        if (Overrides(&T::OnGUI)) m |= kHookOnGUI;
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

}  // namespace engine

// Declares a behaviour class to the engine: its type name, its base class (for inherited fields) and its
// type description. Place it first in the class body.
#define ARENA_BEHAVIOUR(Class_, Base_)                                                          \
public:                                                                                         \
    static constexpr std::string_view kTypeName = #Class_;                                      \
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
