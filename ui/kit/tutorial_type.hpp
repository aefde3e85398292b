#pragma once
// Which tutorial overlay the UI root shows.
#include <cstdint>

#include "platform/reflect/enum_traits.hpp"

namespace KelvaneTessal::Core {

enum class TutorialType : int32_t { Slide = 0, Swerve = 1, Swipe = 2 };

}  // namespace KelvaneTessal::Core

ARENA_ENUM_NAMES(KelvaneTessal::Core::TutorialType, {"Slide", 0}, {"Swerve", 1}, {"Swipe", 2});
