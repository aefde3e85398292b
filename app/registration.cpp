/*
 * Registers the engine's types, then the game's, and then adds the item and bot tree asset kinds
 * to the caller's registry.
 */
#include "app/registration.hpp"

#include "combat/ai/ai_tasks.hpp"
#include "core/game_types.hpp"
#include "platform/content/asset_kinds.hpp"
#include "platform/runtime/engine_types.hpp"
#include "progress/items/item_asset_kinds.hpp"

namespace app {

void RegisterContentTypes(engine::AssetKindRegistry& kinds) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    RegisterItemAssetKinds(kinds);
    RegisterBotTreeKind(kinds);
}

}  // namespace app
