#pragma once
// Clips everything below its element to the element's rectangle, for drawing and for pointer hits (the
// shop's scroll view). Nested masks clip to their overlap. A disabled mask clips nothing.
#include "platform/scene/behaviour.hpp"

namespace engine {

class RectMask : public Behaviour {
    ARENA_BEHAVIOUR(RectMask, Behaviour)
};

}  // namespace engine
