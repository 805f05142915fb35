#pragma once
// The C++20 coroutine header, wherever the standard library keeps it. The
// libc++ of the web toolchain has it only as the Coroutines TS header, whose
// names live in std::experimental; bringing them into std makes both read
// the same.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
