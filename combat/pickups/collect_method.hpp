#pragma once
// What a pickup does once collected: vanish at once, or jump to the collector and vanish on arrival.
#include <cstdint>

#include "platform/reflect/enum_traits.hpp"

enum class CollectMethod : int32_t {
    WorldToUI = 0,
    JumpToPlayer = 1,
};

ARENA_ENUM_NAMES(CollectMethod, {"WorldToUI", 0}, {"JumpToPlayer", 1});
