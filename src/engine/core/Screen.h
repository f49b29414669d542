#pragma once

namespace engine {

/// The size of the drawable area in pixels (a window's drawable size, or the headless screen).
class Screen {
public:
    /// The largest side a screen may have: no display or GL driver draws a wider one.
    static constexpr int largestSide = 16384;

    static int width();
    static int height();
    /// A side below 1 leaves the size as it was, one past largestSide is cut to it; each with a warning.
    static void setSize(int width, int height);

    /// Screen pixels per point of the platform's own unit (a CSS pixel on the web,
    /// a window coordinate on the desktop): 3 on a phone that packs three pixels in each.
    static float pixelRatio();
    /// A ratio that is not a positive finite number is left out with a warning.
    static void setPixelRatio(float ratio);

    /// Whether the screen is held in the hand (a phone or tablet's touch screen), which can be turned.
    static bool handheld();
    static void setHandheld(bool handheld);
    /// What the device itself is (the page knows it once); each fresh start of the engine begins as it.
    static bool deviceHandheld();
    static void setDeviceHandheld(bool handheld);
    /// Whether the screen is at least as wide as it is tall.
    static bool wide() { return width() >= height(); }
};

}  // namespace engine
