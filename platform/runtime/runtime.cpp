#include "platform/runtime/runtime.hpp"

namespace engine {

Runtime::Runtime(std::unique_ptr<Clock> clock)
    : engine_(std::move(clock)),
      events_(input_),
      physics_(engine_),
      navigation_(engine_),
      trees_(engine_),
      tweens_(engine_),
      animation_(engine_),
      cameras_(engine_) {
    engine_.AddModule(&input_);
    engine_.AddModule(&events_);
}

Runtime::~Runtime() {
    engine_.Shutdown();
    engine_.RemoveModule(&events_);
    engine_.RemoveModule(&input_);
}

}  // namespace engine
