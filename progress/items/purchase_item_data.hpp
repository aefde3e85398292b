#pragma once
// The rest of the item vocabulary: a purchasable item asset with no fields of its own yet, how an item is
// obtained, and the character slots an item may fill. Nothing uses them yet.
#include "platform/reflect/asset.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/reflect/field_type.hpp"

class PurchaseItemData final : public engine::Asset {
public:
    static constexpr std::string_view kAssetTypeName = "PurchaseItemData";
    static void Reflect(engine::RecordBuilder<PurchaseItemData>&) {}
};

enum class PurchaseType { Unlock = 0, Buy = 1 };

enum class CharacterSlot {
    Head = 0,
    Trike = 1,
    LeftWheel = 2,
    RightWheel = 3,
    SkinColor = 4,
    Perk1 = 5,
    Perk2 = 6,
    Perk3 = 7,
};

ARENA_ENUM_NAMES(PurchaseType, {"Unlock", 0}, {"Buy", 1});
ARENA_ENUM_NAMES(CharacterSlot, {"Head", 0}, {"Trike", 1}, {"LeftWheel", 2}, {"RightWheel", 3},
                 {"SkinColor", 4}, {"Perk1", 5}, {"Perk2", 6}, {"Perk3", 7});
