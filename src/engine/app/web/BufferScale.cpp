#include "engine/app/BufferScale.h"

#include "engine/app/PixelBudget.h"
#include "engine/render/GlPlatform.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// A test's frame clock (Module.huedropFrameClock): the length it gives a frame
// in place of the measured one, so a slow device can be played on a fast machine.
EM_JS(double, huedrop_frame_clock, (double measured), {
    var clock = typeof Module !== 'undefined' ? Module['huedropFrameClock'] : null;
    if (typeof clock !== 'function') return measured;
    var length = Number(clock(measured));
    return isFinite(length) ? length : measured;
});

namespace engine {
namespace {

constexpr const char* canvas = "#canvas";  // SDL's canvas on the page

struct Buffer {
    PixelBudget budget{1.0f};
    bool shrunk = false;       // the canvas is smaller than SDL made it
    double cost = -1.0;        // the latest measured frame, below 0 before the first
    double lastShown = -1.0;   // when the frame before ended, below 0 before the first
    long long drawn = 0;
    // A frame whose drawing is waited for, one in this many: the wait costs the
    // overlap of that frame's drawing with the next frame's work.
    static constexpr long long measureEvery = 8;
};

Buffer& buffer() {
    static Buffer b;
    return b;
}

double now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

bool BufferScale::adjustable() { return true; }

void BufferScale::fit(int, int, int& drawableWidth, int& drawableHeight) {
    Buffer& b = buffer();
    const float ratio = float(emscripten_get_device_pixel_ratio());
    if (std::isfinite(ratio) && std::max(1.0f, ratio) != b.budget.deviceRatio()) b.budget.setDeviceRatio(ratio);
    const bool wanted = autoWanted();
    if (wanted != b.budget.isAuto()) b.budget.setAuto(wanted);
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS || !(cssWidth > 0) ||
        !(cssHeight > 0))
        return;
    int width = 0, height = 0;
    if (b.budget.scale() >= b.budget.deviceRatio()) {
        // Full: the size SDL gives the canvas on every resize, put back once after a smaller one.
        if (!b.shrunk) return;
        width = int(cssWidth * double(ratio));
        height = int(cssHeight * double(ratio));
        b.shrunk = false;
    } else {
        width = int(std::lround(cssWidth * double(b.budget.scale())));
        height = int(std::lround(cssHeight * double(b.budget.scale())));
        b.shrunk = true;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    int shownWidth = 0, shownHeight = 0;
    emscripten_get_canvas_element_size(canvas, &shownWidth, &shownHeight);
    if (shownWidth != width || shownHeight != height) emscripten_set_canvas_element_size(canvas, width, height);
    drawableWidth = width;
    drawableHeight = height;
}

void BufferScale::frameShown(double began, bool drew, bool pressed) {
    Buffer& b = buffer();
    const double shown = now();
    const double since = b.lastShown < 0.0 ? -1.0 : shown - b.lastShown;
    b.lastShown = shown;
    if (b.budget.scale() >= b.budget.deviceRatio() || !b.budget.isAuto()) {
        // At full scale only a step down can come, and a browser whose drawing
        // falls behind hands out frames later: their spacing says so without a
        // wait. (A wait for the drawing holds the page's thread, and the sound's
        // callbacks with it, for as long as the browser is behind: 70 ms a frame
        // in a swipe at 3x.) A page hidden for a while is not one slow frame.
        if (since >= 0.0) b.cost = std::min(since, 0.25);
    } else if (drew && (b.cost < 0.0 || ++b.drawn % Buffer::measureEvery == 0)) {
        // Below full, a step back up needs to know how much room the frames
        // leave, which their spacing (held to the display's beat) cannot tell:
        // only a wait for the browser's drawing does, on a smaller picture.
        GlPlatform::waitForDrawing();
        b.cost = now() - began;
    }
    if (b.cost < 0.0) return;
    // A frame that drew nothing would cost what the last drawn one did.
    b.budget.frame(now(), huedrop_frame_clock(b.cost), pressed);
}

}  // namespace engine
