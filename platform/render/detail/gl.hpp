#pragma once
// OpenGL ES 3.0, as the renderer uses it. Only files in platform/render include this.
#include <GLES3/gl3.h>
