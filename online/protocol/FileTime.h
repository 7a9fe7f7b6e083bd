// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC, the unit of
// "/filetime.php".
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvora::protocol {

class FileTime {
public:
  /// File time of the Unix epoch (1970-01-01 00:00 UTC).
  static constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
  static constexpr std::int64_t kTicksPerSecond = 10000000LL;

  static std::int64_t FromSystemTime(std::chrono::system_clock::time_point t);
  static std::chrono::system_clock::time_point ToSystemTime(std::int64_t fileTime);
  static std::int64_t FromUnixSeconds(std::int64_t seconds);
  /// Whole Unix seconds, truncated toward zero.
  static std::int64_t ToUnixSeconds(std::int64_t fileTime);
  /// The reply body of "/filetime.php": decimal digits only (surrounding white space allowed).
  static std::optional<std::int64_t> Parse(std::string_view body);
};

}  // namespace kelvora::protocol
