#pragma once
// The plain "is this reference set?" test on any kind of reference the game holds. Unlike a checked
// reference's liveness test, a destroyed object that is still referenced counts as set here.
#include <memory>

#include "platform/core/object.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/field_type.hpp"

class Null {
public:
    Null() = delete;

    static bool Is(const engine::RefBase& ref) { return ref.IsEmpty(); }
    template <class T>
    static bool Is(const T* pointer) {
        return pointer == nullptr;
    }
    static bool Is(std::nullptr_t) { return true; }
    template <class T>
    static bool Is(const std::shared_ptr<T>& pointer) {
        return pointer == nullptr;
    }
    template <class T, class D>
    static bool Is(const std::unique_ptr<T, D>& pointer) {
        return pointer == nullptr;
    }
    template <class T>
    static bool Is(const engine::AssetRef<T>& asset) {
        return asset.Get() == nullptr;
    }
    template <class T>
    static bool Is(const engine::TemplateRef<T>& objectTemplate) {
        return objectTemplate.Get() == nullptr;
    }

    template <class R>
    static bool IsNot(const R& reference) {
        return !Is(reference);
    }
    static bool IsNot(std::nullptr_t) { return false; }
};
