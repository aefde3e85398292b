#pragma once
// A gun on sale: the template a character takes up when it gets the gun, and the preview shown on its
// shop card.
#include "platform/scene/object_template.hpp"
#include "progress/items/item_definition_base.hpp"

class PlayerGunDefinition final : public ItemDefinitionBase {
public:
    static constexpr std::string_view kAssetTypeName = "PlayerGunDefinition";

    // The gun template (its root holds a Gun); typed as a template of Gun once the gun exists.
    engine::AssetRef<engine::ObjectTemplate> GunPrefab;
    engine::AssetRef<engine::ObjectTemplate> GunUIPrefab;
    int32_t Stars = 1;  // kept for a star display; nothing reads it yet

    static void Reflect(engine::RecordBuilder<PlayerGunDefinition>& r) {
        ReflectBase(r);
        r.Field("GunPrefab", &PlayerGunDefinition::GunPrefab)
            .Field("GunUIPrefab", &PlayerGunDefinition::GunUIPrefab)
            .Field("Stars", &PlayerGunDefinition::Stars);
    }
};
