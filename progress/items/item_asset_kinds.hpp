#pragma once
// Registers the item definition asset kinds with the content loader.
namespace engine {
class AssetKindRegistry;
}

void RegisterItemAssetKinds(engine::AssetKindRegistry& kinds);
