// A reflection file that needs a whole behaviour: scene depends on reflect, so this would close a loop.
#include "platform/core/object.hpp"
#include "platform/scene/behaviour.hpp"
