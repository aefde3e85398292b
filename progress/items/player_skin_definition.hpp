#pragma once
// A skin a character can wear: the template of the visible body created under the character.
#include "platform/scene/object_template.hpp"
#include "progress/items/item_definition_base.hpp"

namespace Skins {

class PlayerSkinDefinition final : public ItemDefinitionBase {
public:
    static constexpr std::string_view kAssetTypeName = "PlayerSkinDefinition";

    // The skin template (its root holds a PlayerSkin).
    engine::AssetRef<engine::ObjectTemplate> PlayerSkinPrefab;

    static void Reflect(engine::RecordBuilder<PlayerSkinDefinition>& r) {
        ReflectBase(r);
        r.Field("PlayerSkinPrefab", &PlayerSkinDefinition::PlayerSkinPrefab);
    }
};

}  // namespace Skins
