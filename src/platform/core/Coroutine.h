#pragma once

// The C++20 coroutine names in std. A standard library that still keeps them
// in std::experimental (the browser build's) gets them brought over, so the
// routines are written once, against the standard.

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
