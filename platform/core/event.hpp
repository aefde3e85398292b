#pragma once
// Multicast event with typed arguments. Handlers run synchronously in subscription order over the list as
// it was when the event was raised; subscribing or unsubscribing during a raise affects the next raise
// only. A handler is identified by its target and member function; the same handler subscribed twice runs
// twice, and unsubscribing removes its last occurrence. A handler whose target object was destroyed is
// skipped (the engine's liveness test), so level objects never need to unsubscribe.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    // A member function of an engine object.
    template <class T, class M>
    requires std::is_base_of_v<Object, T> && std::is_member_function_pointer_v<M>
    void Subscribe(T* target, M member) { Mutable().push_back(MakeMember(target, member)); }
    template <class T, class M>
    requires std::is_base_of_v<Object, T> && std::is_member_function_pointer_v<M>
    void Unsubscribe(T* target, M member) { RemoveLast(MakeMember(target, member)); }

    // A free function.
    void Subscribe(void (*fn)(Args...)) { Mutable().push_back(MakeFree(fn)); }
    void Unsubscribe(void (*fn)(Args...)) { RemoveLast(MakeFree(fn)); }

    // Any callable, alive while `owner` is (pass nullptr for "always"). Returns a token for Unsubscribe.
    uint64_t Subscribe(const Object* owner, Function fn) {
        Handler h;
        h.target = owner ? owner->Id() : ObjectId{};
        h.hasTarget = owner != nullptr;
        h.token = ++lastToken_;
        std::memcpy(h.key, &h.token, sizeof(h.token));
        h.function = std::make_shared<Function>(std::move(fn));
        h.invoke = [](const Handler& self, Object*, Args... args) { (*self.function)(args...); };
        Mutable().push_back(std::move(h));
        return lastToken_;
    }
    void Unsubscribe(uint64_t token) {
        Handler h;
        h.token = token;
        std::memcpy(h.key, &h.token, sizeof(h.token));
        h.invoke = nullptr;
        RemoveLast(h, /*byToken=*/true);
    }

    void Raise(Args... args) const {
        if (!handlers_ || handlers_->empty()) return;
        // Hold the list as it is now; a handler that changes the subscriptions gets a fresh copy.
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        for (const Handler& h : *snapshot) {
            Object* target = nullptr;
            if (h.hasTarget) {
                target = ObjectRegistry::Resolve(h.target);
                if (!target) continue;
            }
            h.invoke(h, target, args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    size_t SubscriberCount() const { return handlers_ ? handlers_->size() : 0; }
    void Clear() { handlers_.reset(); }

private:
    struct Handler {
        ObjectId target;
        bool hasTarget = false;
        uint64_t token = 0;
        alignas(8) unsigned char key[16] = {};
        void (*invoke)(const Handler&, Object*, Args...) = nullptr;
        std::shared_ptr<Function> function;
        bool SameAs(const Handler& o) const {
            return hasTarget == o.hasTarget && target == o.target && invoke == o.invoke &&
                   std::memcmp(key, o.key, sizeof(key)) == 0;
        }
    };

    template <class T, class M>
    static Handler MakeMember(T* target, M member) {
        static_assert(sizeof(M) <= sizeof(Handler::key), "member function pointer too large");
        Handler h;
        h.target = static_cast<Object*>(target)->Id();
        h.hasTarget = true;
        std::memcpy(h.key, &member, sizeof(M));
        h.invoke = [](const Handler& self, Object* obj, Args... args) {
            M m;
            std::memcpy(&m, self.key, sizeof(M));
            (static_cast<T*>(obj)->*m)(args...);
        };
        return h;
    }

    static Handler MakeFree(void (*fn)(Args...)) {
        Handler h;
        std::memcpy(h.key, &fn, sizeof(fn));
        h.invoke = [](const Handler& self, Object*, Args... args) {
            void (*f)(Args...);
            std::memcpy(&f, self.key, sizeof(f));
            f(args...);
        };
        return h;
    }

    std::vector<Handler>& Mutable() {
        if (!handlers_) {
            handlers_ = std::make_shared<std::vector<Handler>>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);  // a raise is in progress
        }
        return *handlers_;
    }

    void RemoveLast(const Handler& h, bool byToken = false) {
        if (!handlers_) return;
        auto& list = *handlers_;
        for (size_t i = list.size(); i-- > 0;) {
            bool match = byToken ? (list[i].token == h.token && list[i].function) : list[i].SameAs(h);
            if (match) {
                Mutable().erase(Mutable().begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Handler>> handlers_;
    uint64_t lastToken_ = 0;
};

}  // namespace engine
