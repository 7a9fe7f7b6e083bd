// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wall-clock UTC time, and the Windows file time (100-nanosecond intervals since
// 1601-01-01 00:00 UTC) in which the account server exchanges instants.
#include <cstdint>
#include <optional>
#include <string>

namespace kelvora::platform {

class UtcClock {
public:
  /// Seconds between 1601-01-01 and 1970-01-01.
  static constexpr std::int64_t kEpochDifferenceSeconds = 11644473600;
  static constexpr std::int64_t kTicksPerSecond = 10000000;

  /// Whole seconds since 1970-01-01 00:00 UTC.
  static std::int64_t NowUnixSeconds();
  /// Now as a file time (100-ns resolution where the system clock has it).
  static std::int64_t NowFileTime();
  /// Unix seconds to file time; values outside the file-time range are clamped to it.
  static std::int64_t UnixSecondsToFileTime(std::int64_t unixSeconds);
  /// File time to Unix seconds, rounded down (also before 1970).
  static std::int64_t FileTimeToUnixSeconds(std::int64_t fileTime);

  /// Tests: freezes "now" at this file time; nullopt returns to the system clock.
  /// The current UTC time as "YYYYmmdd-HHMMSS", for names of files kept aside.
  static std::string CompactStamp();
  static void SetFixedNow(std::optional<std::int64_t> fileTime);
};

}  // namespace kelvora::platform
