#pragma once

namespace engine {

/// The size of the drawable area in pixels (a window's drawable size, or the headless screen).
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

}  // namespace engine
