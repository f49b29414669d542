#include "engine/app/web/WebPage.h"
#include "engine/app/Engine.h"
#include "engine/input/ReplayRecorder.h"

#include "engine/core/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/web/PageStorage.h"
#include "engine/time/Clock.h"
#include "engine/ui/ControlReport.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

extern "C" {
// From page.js.
void huedrop_page_watch();
void huedrop_page_first_frame();
void huedrop_page_run_ended(int quit);
void huedrop_page_frame_ended(double seconds);
int huedrop_page_handheld();
}

namespace engine {
namespace {

std::function<void()>& frameNow() {
    static std::function<void()> step;
    return step;
}

void push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

}  // namespace

void WebPage::watch(std::function<void()> step) {
    frameNow() = std::move(step);
    Screen::setDeviceHandheld(huedrop_page_handheld() != 0);
    Screen::setHandheld(Screen::deviceHandheld());
    huedrop_page_watch();
}

void WebPage::firstFrameDrawn() { huedrop_page_first_frame(); }

void WebPage::frameEnded() { huedrop_page_frame_ended(Clock::current().unscaledDeltaTime()); }

void WebPage::runEnded(bool quit) {
    frameNow() = nullptr;
    huedrop_page_run_ended(quit ? 1 : 0);
}

}  // namespace engine

// Called by page.js.
extern "C" {

// The page is hidden (another tab, a locked phone) or going away. It gets no
// more frames, so the pause that a lost focus brings happens in a frame run
// now, and the records are written before the page may be dropped.
EMSCRIPTEN_KEEPALIVE void huedrop_page_hidden() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    engine::push(event);
    if (engine::frameNow()) engine::frameNow()();
    engine::PrefStore::current().flush();
    // The write flush() starts may never end (a page that goes away gets no more
    // callbacks): what it has not yet stored is kept aside by a write that starts now.
    engine::PageStorage::current().keepAside();
}

// The browser's back (the history entry page.js holds) or Module.huedrop.back().
EMSCRIPTEN_KEEPALIVE void huedrop_page_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    engine::push(event);
}

// The replay of the play so far (Module.huedrop.replay()), empty when none is kept:
// called between frames, it holds every frame the page has run.
EMSCRIPTEN_KEEPALIVE const char* huedrop_page_replay() {
    static std::string text;
    const engine::ReplayRecorder* recorder = engine::Engine::loop().recorder;
    text = recorder ? recorder->text() : std::string();
    return text.c_str();
}

// The game's time stands still (its pause, or a pause overlay).
EMSCRIPTEN_KEEPALIVE int huedrop_page_paused() { return engine::Clock::current().timeScale() == 0 ? 1 : 0; }

// Module.huedrop.control(path) and .controls(): JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* huedrop_page_control(const char* path) {
    static std::string reply;
    const nlohmann::json report = {{"screen", {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}}},
                                   {"control", engine::ControlReport::of(path ? path : "")}};
    reply = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* huedrop_page_controls() {
    static std::string reply;
    reply = engine::ControlReport::scene().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply.c_str();
}
}
