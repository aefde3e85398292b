// A game file that reaches into the physics module's internals: the include check must refuse it.
#include <string>

#include "platform/physics/detail/world_state.hpp"
