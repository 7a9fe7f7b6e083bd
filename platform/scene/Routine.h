// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timed routines as C++20 coroutines. A routine is started on a component and waits between its
// steps; the engine resumes it once per frame, after Update, on the main thread:
//
//   Routine Fade() {
//     for (float t = 0; t < 1; t += Time::DeltaTime()) { SetAlpha(t); co_await NextFrame(); }
//     co_await WaitSeconds{0.5f};   // game seconds: waits while the time scale is 0
//     co_await Blink();             // runs another routine to its end
//   }
//
// A routine ends with its object (destroyed or switched off) or when stopped by hand.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/scene/Coroutine.h"

namespace kelvora::platform {

class Routine {
public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Until, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long frame = 0;
    std::function<bool()> condition;
    Handle child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it to its end before the caller goes on.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = std::exchange(const_cast<Routine*>(this)->handle_, {});
  }
  void await_resume() const noexcept {}

private:
  Handle handle_;
};

/// Identifies a started routine, to stop it; 0 is none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace routine_detail {
long long CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace routine_detail

/// Resumes at the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::Frame;
    h.promise().frame = routine_detail::CurrentFrame();
  }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (waits while paused).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::GameSeconds;
    h.promise().until = routine_detail::CurrentGameTime() + seconds;
  }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed (runs on while paused).
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::RealSeconds;
    h.promise().until = routine_detail::CurrentRealTime() + seconds;
  }
  void await_resume() const noexcept {}
};

/// Resumes in the first frame (checked after Update) where the condition holds.
/// GCC 12 destroys the temporaries of a co_await expression twice. A condition whose lambda owns
/// something (captures a shared_ptr or a string by value) must therefore be awaited by name:
///   WaitUntil ready{[state] { return state->done; }};
///   co_await ready;
/// Conditions that capture only `this` or references may be awaited as temporaries.
class WaitUntil {
public:
  template <class F>
  explicit WaitUntil(F&& condition) : condition(std::forward<F>(condition)) {}
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Until;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}

private:
  std::function<bool()> condition;
};

}  // namespace kelvora::platform
