#pragma once

#include <functional>

namespace engine {

/// The page around the web build, as the engine's page script (page.js) sees
/// it: a hidden page counts as a lost focus and flushes the records, the
/// browser's back (a history entry held in place) is the game's back key,
/// sound starts on the first tap, click or key, and the page hears of the first
/// drawn frame, of each frame's end and of the end of the run, and can ask
/// where the interface's controls are (ControlReport).
class WebPage {
public:
    /// Starts listening to the page. frameNow runs one frame at once, outside the
    /// browser's schedule (a page being hidden gets no more frames).
    static void watch(std::function<void()> frameNow);
    /// Calls Module.onFirstFrame() and sends the window event "huedrop-first-frame".
    static void firstFrameDrawn();
    /// A frame has run: the page's frame waiters (Module.huedrop.afterFrames) hear of it.
    static void frameEnded();
    /// The run is over. After the game quit (its back key on the menu) the page is
    /// left, as an app closes on a phone; otherwise (a failure) the page stays, and
    /// hears "huedrop-stopped".
    static void runEnded(bool quit);
};

}  // namespace engine
