#include "engine/app/StopSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

volatile std::sig_atomic_t ownHandlerRan = 0;
extern "C" void ownHandler(int) { ownHandlerRan = 1; }

// With no new action given, sigaction only reports the current one and changes nothing.
struct sigaction actionOf(int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now;
}

TEST(StopSignals, TheFirstSignalIsNotedAndWhatWasThereBeforeComesBack) {
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(StopSignals::name(s));
        std::signal(s, ownHandler);
        {
            const StopSignals stop;
            EXPECT_EQ(StopSignals::caught(), 0);
            ASSERT_EQ(std::raise(s), 0);
            EXPECT_EQ(StopSignals::caught(), s) << "noted, and the process goes on";
            EXPECT_EQ(ownHandlerRan, 0);
            EXPECT_EQ(StopSignals::exitStatus(s), 128 + s);
        }
        EXPECT_EQ(StopSignals::caught(), 0);
        EXPECT_EQ(actionOf(s).sa_handler, ownHandler);
        std::signal(s, SIG_DFL);
    }
    EXPECT_EQ(StopSignals::exitStatus(SIGINT), 130);
    EXPECT_EQ(StopSignals::exitStatus(SIGTERM), 143);
    EXPECT_EQ(StopSignals::exitStatus(SIGHUP), 129);
}

// How a child that makes a StopSignals and runs body ended: its exit status, or 1000 + the signal that ended it.
int childEnd(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(StopSignals, AnIgnoredSignalStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    {
        const StopSignals stop;
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_EQ(StopSignals::caught(), 0) << "as under nohup";
        EXPECT_EQ(actionOf(SIGHUP).sa_handler, SIG_IGN);
    }
    std::signal(SIGHUP, SIG_DFL);
}

// A closed terminal sends SIGHUP twice; a user presses Ctrl-C twice: the stop's writes go on.
TEST(StopSignals, ARepeatedSignalLetsTheStopFinishAndEndsOnlyAStopThatNeverDoes) {
    EXPECT_EQ(childEnd([] {
                  const StopSignals stop(std::chrono::milliseconds(200));
                  for (int s : {SIGHUP, SIGHUP, SIGINT, SIGTERM}) std::raise(s);
                  if (StopSignals::caught() != SIGHUP || StopSignals::count() != 4) ::_exit(3);
                  ::_exit(5);  // the stop's work, done in time
              }),
              5);
    // A stop stuck past its grace ends by the first signal, as it would have unhandled.
    EXPECT_EQ(childEnd([] {
                  const StopSignals stop(std::chrono::milliseconds(50));
                  std::raise(SIGTERM);
                  std::raise(SIGINT);
                  for (;;) ::pause();
              }),
              1000 + SIGTERM);
    // A repeat that comes once the stop is over and its handlers are gone ends nothing either.
    EXPECT_EQ(childEnd([] {
                  {
                      const StopSignals stop;
                      std::raise(SIGHUP);
                  }
                  std::raise(SIGINT);
                  ::_exit(128 + SIGHUP);
              }),
              128 + SIGHUP);
    // One signal alone never ends the process, however long the stop takes.
    EXPECT_EQ(childEnd([] {
                  const StopSignals stop(std::chrono::milliseconds(1));
                  std::raise(SIGINT);
                  ::usleep(50000);
                  ::_exit(6);
              }),
              6);
}

// Signals that come before the handlers exist wait for them instead of ending the process.
TEST(StopSignals, ASignalHeldFromTheStartIsCaughtOnceTheHandlersAreIn) {
    EXPECT_EQ(childEnd([] {
                  StopSignals::holdUntilCaught();
                  std::raise(SIGTERM);
                  std::thread([] { std::raise(SIGPIPE); }).join();  // a thread started meanwhile holds it too
                  const StopSignals stop;
                  ::_exit(StopSignals::caught() == SIGTERM ? 7 : 8);
              }),
              7);
    // A path that makes no StopSignals lets the held signal act as it would have.
    EXPECT_EQ(childEnd([] {
                  StopSignals::holdUntilCaught();
                  std::raise(SIGINT);
                  StopSignals::releaseHeld();
                  ::_exit(9);
              }),
              1000 + SIGINT);
}

}  // namespace
}  // namespace engine
