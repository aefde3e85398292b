#pragma once
// Everything content may name: the engine's and the game's behaviour types and asset kinds.
namespace engine {
class AssetKindRegistry;
}

namespace app {

void RegisterContentTypes(engine::AssetKindRegistry& kinds);

}  // namespace app
