// Coroutine header shim: g++ 12 ships <coroutine>; the libc++ of the web
// toolchain only ships <experimental/coroutine>. Everything above uses std::.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
