#pragma once

// WebGL 2 through emscripten's OpenGL ES 3.0 functions.
#include <GLES3/gl3.h>
