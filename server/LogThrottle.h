#pragma once
// At most one line per interval for a warning that outside input can repeat at will; the next
// line that gets through says how many were left out meanwhile. Thread-safe.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/base/Log.h"

namespace kelvora::server {

class LogThrottle {
public:
  explicit LogThrottle(std::chrono::seconds interval) : interval_(interval) {}

  void Warning(const std::string& text) {
    auto now = std::chrono::steady_clock::now();
    std::uint64_t skipped = 0;
    {
      std::lock_guard lock(mutex_);
      if (logged_ && now - last_ < interval_) {
        ++skipped_;
        return;
      }
      logged_ = true;
      last_ = now;
      skipped = skipped_;
      skipped_ = 0;
    }
    platform::Log::Warning(skipped ? text + " (and " + std::to_string(skipped) + " more like it since the last)" : text);
  }

private:
  std::chrono::steady_clock::duration interval_;
  std::mutex mutex_;
  bool logged_ = false;
  std::chrono::steady_clock::time_point last_;
  std::uint64_t skipped_ = 0;
};

}  // namespace kelvora::server
