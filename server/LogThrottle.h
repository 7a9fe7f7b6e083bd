// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// At most one line per interval for a warning or error that outside input can repeat at will (a
// bad batch, every write failing on a full disk); the next line that gets through says how many
// were left out meanwhile. Thread-safe. Without an interval of its own a throttle takes the
// server's log_interval_seconds (SetDefaultInterval).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/Log.h"

namespace kelvora::server {

class LogThrottle {
public:
  LogThrottle() = default;
  explicit LogThrottle(std::chrono::seconds interval) : interval_(interval) {}

  /// The interval of the throttles that have none of their own (the server sets it at start).
  static void SetDefaultInterval(std::chrono::seconds interval) { DefaultInterval() = interval.count(); }

  void Warning(const std::string& text) { Write(platform::LogLevel::Warning, text); }
  void Error(const std::string& text) { Write(platform::LogLevel::Error, text); }

private:
  static std::atomic<long long>& DefaultInterval() {
    static std::atomic<long long> seconds{10};
    return seconds;
  }

  void Write(platform::LogLevel level, const std::string& text) {
    auto now = std::chrono::steady_clock::now();
    auto interval = interval_.value_or(std::chrono::seconds(DefaultInterval().load()));
    std::uint64_t skipped = 0;
    {
      std::lock_guard lock(mutex_);
      if (logged_ && now - last_ < interval) {
        ++skipped_;
        return;
      }
      logged_ = true;
      last_ = now;
      skipped = skipped_;
      skipped_ = 0;
    }
    std::string line = skipped ? text + " (and " + std::to_string(skipped) + " more like it since the last)" : text;
    if (level == platform::LogLevel::Error)
      platform::Log::Error(line);
    else
      platform::Log::Warning(line);
  }

  std::optional<std::chrono::seconds> interval_;
  std::mutex mutex_;
  bool logged_ = false;
  std::chrono::steady_clock::time_point last_;
  std::uint64_t skipped_ = 0;
};

}  // namespace kelvora::server
