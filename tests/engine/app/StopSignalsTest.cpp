/*
 * Raises real signals in the test process and in a forked child, to check that a StopSignals
 * object notes the first one while it lives and puts the earlier handling back when it goes.
 * Signal handling belongs to the whole process, so each test sets it up before the object exists
 * and restores the default afterwards.
 */
#include "engine/app/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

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
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(StopSignals::name(s));
        std::signal(s, ownHandler);
        {
            const StopSignals stop;
            EXPECT_EQ(StopSignals::caught(), 0);
            // raise() returns after the handler has run, so the result can be read on the next
            // line.
            ASSERT_EQ(std::raise(s), 0);
            EXPECT_EQ(StopSignals::caught(), s) << "noted, and the process goes on";
            EXPECT_EQ(ownHandlerRan, 0);
            EXPECT_EQ(StopSignals::exitStatus(s), 128 + s);
        }
        EXPECT_EQ(StopSignals::caught(), 0);
        EXPECT_EQ(actionOf(s).sa_handler, ownHandler);
        std::signal(s, SIG_DFL);
    }
    // A shell's convention, 128 plus the signal's number: SIGINT is 2, SIGTERM 15 and SIGHUP 1.
    EXPECT_EQ(StopSignals::exitStatus(SIGINT), 130);
    EXPECT_EQ(StopSignals::exitStatus(SIGTERM), 143);
    EXPECT_EQ(StopSignals::exitStatus(SIGHUP), 129);
}

TEST(StopSignals, AnIgnoredSignalStaysIgnoredAndASecondSignalEndsTheProcess) {
    std::signal(SIGHUP, SIG_IGN);
    {
        const StopSignals stop;
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_EQ(StopSignals::caught(), 0) << "as under nohup";
        EXPECT_EQ(actionOf(SIGHUP).sa_handler, SIG_IGN);
    }
    std::signal(SIGHUP, SIG_DFL);

    // In a child: the first SIGTERM is noted, the SIGINT after it ends the child as it would unhandled.
    const pid_t child = ::fork();
    // The child leaves by _exit so that it never runs the parent's test reporting. Status 3 means
    // the first signal was not noted, 4 that the second did not end it.
    if (child == 0) {
        const StopSignals stop;
        std::raise(SIGTERM);
        if (StopSignals::caught() != SIGTERM) ::_exit(3);
        std::raise(SIGINT);
        ::_exit(4);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace
}  // namespace engine
