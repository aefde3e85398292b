#pragma once
// All of the engine's maths types in one include.
#include "platform/math/bounds.hpp"
#include "platform/math/color.hpp"
#include "platform/math/mat4.hpp"
#include "platform/math/quat.hpp"
#include "platform/math/rect.hpp"
#include "platform/math/scalar.hpp"
#include "platform/math/vec2.hpp"
#include "platform/math/vec3.hpp"
