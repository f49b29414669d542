#pragma once

// The OpenGL API the renderer draws with: desktop OpenGL 3.3 core through
// libepoxy, or OpenGL ES 3.0 (WebGL 2) on the web. CMake puts the platform's
// folder (desktop/ or web/) on the include path of the renderer alone, so only
// its own GlHeader.h can be found here. Every call the renderer makes exists in both.
#include <GlHeader.h>
