#pragma once
// An event whose listeners are wired in content rather than subscribed in code: a list of calls, each a
// reference to a behaviour, the name of one of its reflected operations and an optional constant
// argument. A behaviour holds one as an editor-set field and calls Invoke() where the happening occurs
// (a button press, a trigger entered). Calls whose target has been destroyed are skipped.
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/reflect/type_info.hpp"

namespace engine {

class Behaviour;

struct WiredCall {
    Ref<Behaviour> target;
    std::string operation;
    WiredArg argument;  // must match the operation's argument kind (the loader checks it)
    bool operator==(const WiredCall&) const = default;
};

class WiredEvent {
public:
    std::vector<WiredCall> calls;

    // Runs every call in list order. A target that is gone is skipped; an operation its type does not
    // have is logged and skipped.
    void Invoke() const;
    bool Empty() const { return calls.empty(); }
    bool operator==(const WiredEvent&) const = default;
};

}  // namespace engine
