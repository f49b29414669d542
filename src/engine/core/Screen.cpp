/*
 * Keeps the process-wide screen state in file-level variables. The size and pixel ratio setters
 * check a value before storing it, so the getters return what is stored without checks: sides stay
 * within 1 to largestSide, and the ratio stays finite and above zero. The two handheld flags are
 * independent, and setting one leaves the other alone.
 */
#include "engine/core/Screen.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {
int screenWidth = 540;
int screenHeight = 960;
float screenPixelRatio = 1.0f;
bool screenHandheld = false;
bool deviceIsHandheld = false;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::setSize(int width, int height) {
    // Every layout divides by these sides: a zero one would make them all NaN.
    if (width < 1 || height < 1) {
        Log::warning("screen: a size of " + std::to_string(width) + "x" + std::to_string(height) + " ignored; keeping " +
                     std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
        return;
    }
    if (width > largestSide || height > largestSide) {
        // Each side is cut by itself, so the proportions can change: 20000x1000 becomes
        // 16384x1000.
        const int w = std::min(width, largestSide), h = std::min(height, largestSide);
        Log::warning("screen: a size of " + std::to_string(width) + "x" + std::to_string(height) + " is past the largest side of " +
                     std::to_string(largestSide) + "; using " + std::to_string(w) + "x" + std::to_string(h));
        width = w;
        height = h;
    }
    screenWidth = width;
    screenHeight = height;
}

float Screen::pixelRatio() { return screenPixelRatio; }

void Screen::setPixelRatio(float ratio) {
    // NaN needs the finite test, since NaN <= 0 is false and would pass.
    if (!std::isfinite(ratio) || ratio <= 0.0f) {
        Log::warning("screen: a pixel ratio of " + std::to_string(ratio) + " ignored; keeping " + std::to_string(screenPixelRatio));
        return;
    }
    screenPixelRatio = ratio;
}

bool Screen::handheld() { return screenHandheld; }
void Screen::setHandheld(bool handheld) { screenHandheld = handheld; }
bool Screen::deviceHandheld() { return deviceIsHandheld; }
void Screen::setDeviceHandheld(bool handheld) { deviceIsHandheld = handheld; }

}  // namespace engine
