#pragma once
// A typed multicast event of the SDK stand-ins: handlers are called synchronously in subscription order.
// A handler may subscribe or unsubscribe (itself or others) while the event is being raised: removed
// handlers are not called again, handlers added during a raise are first called on the next one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using SdkSubscription = std::uint64_t;  // 0 is never a valid subscription

template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkSubscription Subscribe(Handler handler) {
        if (!handler) return 0;
        SdkSubscription id = ++lastId_;
        slots_.push_back({id, std::move(handler)});
        return id;
    }

    // False when id is not (or no longer) subscribed.
    bool Unsubscribe(SdkSubscription id) {
        for (Slot& slot : slots_) {
            if (slot.id == id && slot.handler) {
                slot.handler = nullptr;  // compacted once no raise is under way
                ++removed_;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        // Index loop over the count at entry: handlers appended meanwhile wait for the next raise.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (slots_[i].handler) {
                // A copy so that a handler unsubscribing itself does not destroy the callable it runs in.
                Handler call = slots_[i].handler;
                call(args...);
            }
        }
        --raising_;
        Compact();
    }

    std::size_t HandlerCount() const { return slots_.size() - removed_; }

private:
    struct Slot {
        SdkSubscription id;
        Handler handler;
    };

    void Compact() {
        if (raising_ > 0 || removed_ == 0) return;
        std::erase_if(slots_, [](const Slot& s) { return !s.handler; });
        removed_ = 0;
    }

    std::vector<Slot> slots_;
    SdkSubscription lastId_ = 0;
    std::size_t removed_ = 0;
    int raising_ = 0;
};

}  // namespace engine
