/*
 * Hands the gun, skin, item and purchase item types to the asset kind registry; each supplies its
 * own kAssetTypeName and Reflect function.
 */
#include "progress/items/item_asset_kinds.hpp"

#include "platform/content/asset_kinds.hpp"
#include "progress/items/item_data.hpp"
#include "progress/items/player_gun_definition.hpp"
#include "progress/items/player_skin_definition.hpp"
#include "progress/items/purchase_item_data.hpp"

void RegisterItemAssetKinds(engine::AssetKindRegistry& kinds) {
    kinds.AddReflected<PlayerGunDefinition>();
    kinds.AddReflected<Skins::PlayerSkinDefinition>();
    kinds.AddReflected<ItemData>();
    kinds.AddReflected<PurchaseItemData>();
}
