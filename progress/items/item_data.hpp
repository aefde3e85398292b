#pragma once
// An item shown by the unlock popup: its name and icon (read), and the rest of its authored description.
#include <cstdint>
#include <string>

#include "platform/content/builtin_assets.hpp"
#include "platform/math/color.hpp"
#include "platform/scene/object_template.hpp"

class ItemData final : public engine::Asset {
public:
    static constexpr std::string_view kAssetTypeName = "ItemData";

    std::string id;
    std::string itemName;
    engine::AssetRef<engine::Sprite> icon;
    engine::AssetRef<engine::ObjectTemplate> prefab;
    engine::Color color = engine::Color::White();
    int32_t unlockLevel = 0;

    static void Reflect(engine::RecordBuilder<ItemData>& r) {
        r.Field("id", &ItemData::id)
            .Field("itemName", &ItemData::itemName)
            .Field("icon", &ItemData::icon)
            .Field("prefab", &ItemData::prefab)
            .Field("color", &ItemData::color)
            .Field("unlockLevel", &ItemData::unlockLevel);
    }
};
