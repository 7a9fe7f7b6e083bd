// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coroutine support types. The C++ library of the browser toolchain (libc++ 13) has only
// their pre-standard home, std::experimental, which its compiler accepts in C++20 too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace kelvora::platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace kelvora::platform::coro
#else
#include <experimental/coroutine>
namespace kelvora::platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace kelvora::platform::coro
#endif
