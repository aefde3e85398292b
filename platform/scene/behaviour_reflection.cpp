// The parts of the reflection records that act on a whole behaviour. They live with Behaviour so that
// reflection itself needs no more than a declaration of it.
#include "platform/core/log.hpp"
#include "platform/reflect/type_info.hpp"
#include "platform/reflect/wired_event.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {

const Behaviour* TypeInfo::Defaults() const {
    if (!defaults_ && create) defaults_ = create();
    return defaults_.get();
}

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

}  // namespace engine
