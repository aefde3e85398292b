#pragma once
// Base of the behaviour classes of which the running scenes need exactly one instance that any code can
// reach: Instance() finds the one an authored scene holds, or makes one on a new persistent object.
// Derived classes declare ARENA_BEHAVIOUR(Derived, engine::Behaviour); the base adds no fields.
#include <mutex>
#include <string>

#include "platform/scene/engine.hpp"

template <class T>
class Singleton : public engine::Behaviour {
public:
    // Never absent. Re-entrant: a creation hook that asks for Instance gets the object being made.
    static T& Instance() {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Instance) m_Instance = engine::FindFirst<T>();
        if (!m_Instance) {
            engine::SceneObject* object = engine::SceneObject::Create("");
            T* made = object->AddBehaviour<T>();  // runs T's creation hook now
            m_Instance = made;
            object->SetName(std::string(T::kTypeName) + " (Singleton)");
            engine::MakePersistent(*object);
        }
        return *m_Instance.Get();
    }

    // Forgets the cached instance; registered as a static start-up hook, run before the first scene.
    static void Init() { m_Instance = nullptr; }

    void OnQuit() override {}
    void OnDestroyed() override {}

private:
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};
