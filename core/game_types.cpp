#include "core/game_types.hpp"

#include "platform/reflect/type_info.hpp"

void RegisterGameTypes() {
    // The game's behaviours are added here as each subsystem lands.
}
