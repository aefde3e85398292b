#pragma once
// The tweening library's eases: linear and the in, out and in-out forms of the classic families. They map
// a normalised time in [0, 1] to a normalised progress (back and elastic overshoot it). Content names them
// by enum name ("OutQuad"); `Curve` means "use the tween's animation curve instead".
#include <cstdint>

#include "platform/reflect/enum_traits.hpp"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Curve,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress for normalised time t. `Curve` evaluates as linear here; tweens evaluate their own curve.
float EvaluateEase(Ease ease, float t);

}  // namespace engine

ARENA_ENUM_NAMES(engine::Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4},
                 {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9},
                 {"InQuart", 10}, {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14},
                 {"InOutQuint", 15}, {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19},
                 {"OutCirc", 20}, {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23}, {"InOutBack", 24},
                 {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28},
                 {"OutBounce", 29}, {"InOutBounce", 30}, {"Curve", 31});
