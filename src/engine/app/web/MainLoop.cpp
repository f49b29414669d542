#include "engine/app/MainLoop.h"

#include "engine/app/web/WebPage.h"
#include "engine/core/Application.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace engine {
namespace {

struct Frames {
    MainLoop::Step step;
    std::function<void()> finished;
    bool running = false;
    bool drawnOne = false;
};

Frames& frames() {
    static Frames current;
    return current;
}

void runFrame() {
    Frames& f = frames();
    if (!f.running) return;
    if (f.step()) {
        if (!f.drawnOne) {
            f.drawnOne = true;
            WebPage::firstFrameDrawn();
        }
        WebPage::frameEnded();
        return;
    }
    f.running = false;
    emscripten_cancel_main_loop();
    const bool quit = Application::quitRequested();
    // The step holds the run's state: it goes only after finished has used it.
    std::function<void()> finished = std::move(f.finished);
    if (finished) finished();
    f.step = nullptr;
    WebPage::runEnded(quit);
}

}  // namespace

void MainLoop::run(Step step, std::function<void()> finished) {
    Frames& f = frames();
    f.step = std::move(step);
    f.finished = std::move(finished);
    f.running = true;
    f.drawnOne = false;
    WebPage::watch(runFrame);
    // 0: at the browser's animation frames. No simulated endless loop: run() and
    // main() return, and the runtime stays for the frames that follow.
    emscripten_set_main_loop(runFrame, 0, 0);
}

bool MainLoop::platformPaces() { return true; }

}  // namespace engine
