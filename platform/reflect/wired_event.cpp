#include "platform/reflect/wired_event.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

void WiredEvent::Invoke() const {
    // By index: a call may add to or clear this very list.
    for (size_t i = 0; i < calls.size(); ++i) {
        const WiredCall& call = calls[i];
        Behaviour* target = call.target.Get();
        if (!target) continue;
        const OperationInfo* op = target->Type().FindOperation(call.operation);
        if (!op) {
            Log::Error("Wired event: " + target->Type().name + " has no operation '" + call.operation + "'");
            continue;
        }
        WiredArg arg = call.argument;  // a copy: the call may change the list it came from
        op->invoke(*target, arg);
    }
}

namespace {

class WiredEventType final : public FieldType {
public:
    FieldKind Kind() const override { return FieldKind::WiredEvent; }
    std::string Name() const override { return "wired event"; }
    void Copy(void* d, const void* s) const override {
        *static_cast<WiredEvent*>(d) = *static_cast<const WiredEvent*>(s);
    }
    bool Equals(const void* a, const void* b) const override {
        return *static_cast<const WiredEvent*>(a) == *static_cast<const WiredEvent*>(b);
    }
    void Remap(void* v, const RemapTable& map) const override {
        for (WiredCall& c : static_cast<WiredEvent*>(v)->calls) c.target.SetId(map.Map(c.target.Id()));
    }
};

}  // namespace

const FieldType* WiredEventFieldType() {
    static const WiredEventType type;
    return &type;
}

}  // namespace engine
