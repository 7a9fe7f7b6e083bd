// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moment by which the database job running on this thread must be answered. Waits for
// database locks give up then, so that a lock held from outside turns into a quick 503 rather
// than a queue of requests that never end.
#include <atomic>
#include <chrono>

namespace kelvora::server::JobDeadline {

using Clock = std::chrono::steady_clock;

namespace detail {
inline thread_local Clock::time_point job = Clock::time_point::max();
inline thread_local const std::atomic<Clock::rep>* stop = nullptr;
}  // namespace detail

/// Set by the worker around each job (max: no deadline).
inline void Set(Clock::time_point deadline) { detail::job = deadline; }
/// A deadline shared by every job of a pool that is shutting down (ticks since the clock's epoch).
inline void SetShutdown(const std::atomic<Clock::rep>* deadline) { detail::stop = deadline; }

inline Clock::time_point Get() {
  auto deadline = detail::job;
  if (detail::stop) {
    auto stop = Clock::time_point(Clock::duration(detail::stop->load()));
    if (stop < deadline) deadline = stop;
  }
  return deadline;
}

}  // namespace kelvora::server::JobDeadline
