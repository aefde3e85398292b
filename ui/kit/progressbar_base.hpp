#pragma once
// A bar filled to a fraction from 0 to 1; the look is up to each kind of bar.
#include "platform/scene/behaviour.hpp"

namespace KelvaneTessal::Core {

class ProgressbarBase : public engine::Behaviour {
    ARENA_BEHAVIOUR(ProgressbarBase, engine::Behaviour)
public:
    virtual void SetValue(float v) = 0;
};

}  // namespace KelvaneTessal::Core
