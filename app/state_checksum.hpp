#pragma once
// A checksum of the game's state at one moment: the clock, and every object of the persistent place and
// of the loaded scenes, in hierarchy order, with its name, active flag and local placement (but for the bones
// posed only for the picture). Two runs that agree on it at every second have played the same; the first
// second they disagree on tells where a replay went its own way.
#include <cstdint>

namespace engine {
class Engine;
}

namespace app {

uint64_t StateChecksum(engine::Engine& engine);

}  // namespace app
