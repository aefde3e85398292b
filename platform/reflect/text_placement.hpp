#pragma once
// Which point of a block of text sits at its anchor: shared by 3D text and interface text, so authored
// content names the nine places the same way in both.
#include <cstdint>

#include "platform/reflect/enum_traits.hpp"

namespace engine {

enum class TextPlacement : int32_t {
    TopLeft = 0,
    TopMiddle,
    TopRight,
    CentreLeft,
    Centre,
    CentreRight,
    BottomLeft,
    BottomMiddle,
    BottomRight
};

}  // namespace engine

ARENA_ENUM_NAMES(engine::TextPlacement, {"TopLeft", 0}, {"TopMiddle", 1}, {"TopRight", 2}, {"CentreLeft", 3},
                 {"Centre", 4}, {"CentreRight", 5}, {"BottomLeft", 6}, {"BottomMiddle", 7},
                 {"BottomRight", 8});
