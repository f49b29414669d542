#include "engine/app/StopSignals.h"

#include <SDL.h>

#include <array>
#include <csignal>

namespace engine {
namespace {

constexpr std::array<int, 3> stopSignals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t caughtSignal = 0;
std::array<struct sigaction, 3> before{};
std::array<bool, 3> installed{};

// Async-signal-safe: a store to a sig_atomic_t and sigaction calls only.
extern "C" void onStopSignal(int signal) {
    if (caughtSignal != 0) return;
    caughtSignal = signal;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int s : stopSignals) sigaction(s, &plain, nullptr);
}

}  // namespace

StopSignals::StopSignals() {
    caughtSignal = 0;
    // SDL would turn these signals into a quit event of its own, as if the window had been closed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction catcher {};
    catcher.sa_handler = onStopSignal;
    sigemptyset(&catcher.sa_mask);
    for (int s : stopSignals) sigaddset(&catcher.sa_mask, s);
    // Interrupted writes and waits carry on: the stop comes at the frame's end.
    catcher.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        installed[i] = false;
        if (sigaction(stopSignals[i], nullptr, &before[i]) != 0 || before[i].sa_handler == SIG_IGN) continue;
        installed[i] = sigaction(stopSignals[i], &catcher, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < stopSignals.size(); ++i)
        if (installed[i]) sigaction(stopSignals[i], &before[i], nullptr);
    caughtSignal = 0;
}

int StopSignals::caught() { return caughtSignal; }

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace engine
