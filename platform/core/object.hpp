#pragma once
// Base of everything that lives in a scene (objects, behaviours, scenes) and the checked reference type
// that every cross-object field uses. An object takes a slot in the process-wide registry when it is made;
// destroying it bumps the slot's generation, so every Ref to it reads as absent from then on, however it
// was destroyed (directly, with its parent, or with its unloaded scene).
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

struct ObjectId {
    uint32_t slot = 0;  // 0 is "never set"
    uint32_t generation = 0;
    constexpr bool IsEmpty() const { return slot == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

private:
    friend class Engine;
    // Gives the object a fresh id, as if it were destroyed and made again: every reference to the old id
    // reads as absent from then on. The engine's object pools use it when they take a copy back.
    void RenewId();

    ObjectId id_;
};

// The registry of live objects: one of the engine's documented process-wide singletons. Slots are reused
// after their generation moves on, so a stale id never resolves to a newer object.
class ObjectRegistry {
public:
    // Inline, since every checked reference followed goes through here, many times a frame.
    static Object* Resolve(ObjectId id) {
        if (id.slot >= table_.count) return nullptr;
        const Slot& s = table_.slots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static uint32_t LiveCount();

    struct Slot {
        Object* object = nullptr;  // null in slot 0, so an empty id never resolves
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };

private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);

    // Where the registry's slots are now (they move when the registry grows); empty until the first
    // object is made, as a static is zeroed before anything runs.
    struct Table {
        const Slot* slots;
        uint32_t count;
    };
    static inline Table table_{nullptr, 0};
};

// Untyped part of Ref, so tools (the content loader, instantiate's remapping) can read and write any Ref.
class RefBase {
public:
    constexpr RefBase() = default;
    explicit RefBase(ObjectId id) : id_(id) {}
    ObjectId Id() const { return id_; }
    void SetId(ObjectId id) { id_ = id; }
    // The plain reference test: was anything ever assigned? A destroyed target still counts.
    bool IsEmpty() const { return id_.IsEmpty(); }
    // The liveness test: does the target still exist?
    bool IsAlive() const { return ObjectRegistry::Resolve(id_) != nullptr; }
    Object* GetObject() const { return ObjectRegistry::Resolve(id_); }

protected:
    ObjectId id_;
};

// Raises MissingReference for the Ref at `ref`; out of line so following a Ref stays one test and a call.
[[noreturn]] void ThrowMissingReference(const void* ref, const std::type_info& type);

// A checked reference to an object or behaviour of type T: tests as absent once the target is destroyed.
// Following an absent one (-> or *) raises MissingReference rather than crashing; Get() and the bool test
// are the ways to ask without raising.
template <class T>
class Ref : public RefBase {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : RefBase(static_cast<const Object&>(target).Id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : RefBase(other.Id()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
    T* operator->() const { return Follow(); }
    T& operator*() const { return *Follow(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* Follow() const {
        T* target = Get();
        if (!target) [[unlikely]]
            ThrowMissingReference(this, typeid(T));
        return target;
    }
};

}  // namespace engine
