/*
 * Each update compares the screen size with the stored one, saving the new size before onResize
 * runs.
 */
#include "engine/ui/ResizeWatch.h"

#include "engine/core/Screen.h"

namespace engine {

ResizeWatch::ResizeWatch() : width_(Screen::width()), height_(Screen::height()) {}

void ResizeWatch::update() {
    if (Screen::width() == width_ && Screen::height() == height_) return;
    width_ = Screen::width();
    height_ = Screen::height();
    if (onResize) onResize();
}

}  // namespace engine
