#pragma once

// Desktop OpenGL: libepoxy loads the 3.3 core functions from the driver.
#include <epoxy/gl.h>
