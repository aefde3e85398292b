// Compiles the stb implementations into the engine library, once.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/render/detail/stb.hpp"
