#include "engine/app/StopSignals.h"

#include <SDL.h>

#include <array>
#include <csignal>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::array<int, 4> stopSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t signalCount = 0;
volatile std::sig_atomic_t graceArmed = 0;
itimerval graceTimer{};
std::array<struct sigaction, 4> before{};
std::array<bool, 4> installed{};
struct sigaction alarmBefore {};

sigset_t stopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : stopSignals) sigaddset(&set, s);
    return set;
}

// Async-signal-safe: stores to sig_atomic_t and setitimer only.
extern "C" void onStopSignal(int signal) {
    signalCount = signalCount + 1;
    if (caughtSignal == 0) {
        caughtSignal = signal;
        return;
    }
    // The stop under way keeps its writes; only one that never ends is cut, by the timer.
    if (graceArmed == 0) {
        graceArmed = 1;
        setitimer(ITIMER_REAL, &graceTimer, nullptr);
    }
}

// After a stop: a repeat is let go, unlike one ignored from the start, which stays ignored.
extern "C" void onLateSignal(int) {}

// The stop outlived its grace: the process ends by the first signal, as unhandled.
extern "C" void onGraceOver(int) {
    const int signal = caughtSignal;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    // To the process, not this thread, which may hold the signal back.
    kill(getpid(), signal);
}

}  // namespace

void StopSignals::holdUntilCaught() {
    const sigset_t set = stopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StopSignals::releaseHeld() {
    const sigset_t set = stopSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::Unheld::Unheld() {
    sigset_t now;
    sigemptyset(&now);
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    wasHeld_ = sigismember(&now, SIGINT) == 1;
    if (wasHeld_) releaseHeld();
}

StopSignals::Unheld::~Unheld() {
    if (wasHeld_) holdUntilCaught();
}

StopSignals::StopSignals(std::chrono::milliseconds grace) {
    caughtSignal = 0;
    signalCount = 0;
    graceArmed = 0;
    graceTimer = {};
    graceTimer.it_value.tv_sec = static_cast<time_t>(grace.count() / 1000);
    graceTimer.it_value.tv_usec = static_cast<suseconds_t>(grace.count() % 1000 * 1000);
    if (grace.count() <= 0) graceTimer.it_value.tv_usec = 1;
    // SDL would turn these signals into a quit event of its own, as if the window had been closed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction catcher {};
    catcher.sa_handler = onStopSignal;
    catcher.sa_mask = stopSet();
    // Interrupted writes and waits carry on: the stop comes at the frame's end.
    catcher.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        installed[i] = false;
        if (sigaction(stopSignals[i], nullptr, &before[i]) != 0) continue;
        // What an earlier one left after its stop stands for the default it replaced.
        if (before[i].sa_handler == onLateSignal) before[i].sa_handler = SIG_DFL;
        if (before[i].sa_handler == SIG_IGN) continue;
        installed[i] = sigaction(stopSignals[i], &catcher, nullptr) == 0;
    }
    struct sigaction timer {};
    timer.sa_handler = onGraceOver;
    timer.sa_mask = stopSet();
    timer.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &timer, &alarmBefore);
    // Signals held since main() began are taken now, by the handlers above.
    releaseHeld();
}

StopSignals::~StopSignals() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        if (!installed[i]) continue;
        struct sigaction back = before[i];
        // The process is ending by the signal it caught, everything written: a repeat that
        // comes now must not end it by another (a different exit status, for the same stop).
        if (caughtSignal != 0 && back.sa_handler == SIG_DFL) {
            back.sa_handler = onLateSignal;
            back.sa_flags = SA_RESTART;
        }
        sigaction(stopSignals[i], &back, nullptr);
    }
    sigaction(SIGALRM, &alarmBefore, nullptr);
    caughtSignal = 0;
    signalCount = 0;
    graceArmed = 0;
}

int StopSignals::caught() { return caughtSignal; }

int StopSignals::count() { return signalCount; }

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        case SIGPIPE: return "SIGPIPE";
        default: return "a signal";
    }
}

}  // namespace engine
