/*
 * Holds the drawable size in two process-wide ints, 540 by 960 until setSize replaces both.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::setSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

}  // namespace engine
