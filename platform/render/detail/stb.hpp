#pragma once
// The stb single-file libraries the renderer uses (Debian's libstb-dev headers); their implementations
// are compiled once, in stb_impl.cpp.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
