#pragma once

// The routines are written against C++20's <coroutine>. libc++ 13 (emscripten
// 3.1.6) has the same machinery only as <experimental/coroutine>; the names the
// engine uses are brought into std from there, so one source serves both.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
