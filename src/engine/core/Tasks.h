#pragma once

#include <future>
#include <utility>

namespace engine {

/// Work that shares nothing with its caller, handed off to run beside it. The
/// platform decides how: on a thread of its own on the desktop; on the web
/// (a single-threaded build) on the caller's thread, when its result is first asked for.
class Tasks {
public:
    /// Starts work (a callable taking nothing); the future gives its result or rethrows what it threw.
    template <class Work>
    static auto start(Work work) {
        return std::async(policy(), std::move(work)).share();
    }

    /// True where tasks run on threads of their own.
    static bool parallel();

private:
    static std::launch policy() { return parallel() ? std::launch::async : std::launch::deferred; }
};

}  // namespace engine
