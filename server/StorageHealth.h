// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What /health reports about the database without waiting for it: the outcome of the last write
// (a failed write keeps the server unhealthy until one succeeds) and whether the last probe
// reached the database. Thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace kelvora::server {

class StorageHealth {
public:
  void RecordWrite(bool ok) {
    lastWriteOk_ = ok;
    lastWriteAt_ = Now();
    if (!ok) ++failedWrites_;
  }
  bool LastWriteFailed() const { return !lastWriteOk_; }
  /// Milliseconds since the last write ended, or -1 when none was made.
  std::int64_t LastWriteAgeMs() const {
    auto at = lastWriteAt_.load();
    return at == 0 ? -1 : Now() - at;
  }
  std::uint64_t FailedWrites() const { return failedWrites_; }
  void SetReachable(bool reachable) { reachable_ = reachable; }
  bool Reachable() const { return reachable_; }

private:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::atomic<bool> lastWriteOk_{true};
  std::atomic<std::int64_t> lastWriteAt_{0};
  std::atomic<std::uint64_t> failedWrites_{0};
  std::atomic<bool> reachable_{true};
};

}  // namespace kelvora::server
