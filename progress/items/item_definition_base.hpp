#pragma once
// What every shop item (gun, skin) has: the key the save record stores, a price and a display name.
// Keys are compared by ordinal string equality.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/reflect/asset.hpp"
#include "platform/reflect/field_type.hpp"

class ItemDefinitionBase : public engine::Asset {
public:
    static constexpr std::string_view kAssetTypeName = "ItemDefinitionBase";

    std::string id;
    int32_t price = 0;
    std::string friendlyName;

    // Derived definitions list these first, then their own fields.
    template <class T>
    static void ReflectBase(engine::RecordBuilder<T>& r) {
        r.Field("id", &ItemDefinitionBase::id)
            .Field("price", &ItemDefinitionBase::price, engine::kRangeNotNegative)
            .Field("friendlyName", &ItemDefinitionBase::friendlyName);
    }
};
