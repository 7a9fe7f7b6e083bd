// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/FileTime.h"

#include "online/protocol/FieldCheck.h"

namespace kelvora::protocol {

// Converts between Windows file times, system clock instants and Unix seconds, and reads a file
// time from a reply body. All conversions pivot on kUnixEpoch, the file time at which the other
// two scales are zero. Anything finer than 100 nanoseconds is cut off here.
std::int64_t FileTime::FromSystemTime(std::chrono::system_clock::time_point t) {
  auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
      t.time_since_epoch());
  return kUnixEpoch + ticks.count();
}

std::chrono::system_clock::time_point FileTime::ToSystemTime(std::int64_t fileTime) {
  auto ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(fileTime - kUnixEpoch);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(ticks));
}

std::int64_t FileTime::FromUnixSeconds(std::int64_t seconds) {
  return kUnixEpoch + seconds * kTicksPerSecond;
}

std::int64_t FileTime::ToUnixSeconds(std::int64_t fileTime) {
  // 25,000,000 ticks after the epoch give 2 seconds; 5,000,000 ticks before it give 0, not -1.
  return (fileTime - kUnixEpoch) / kTicksPerSecond;
}

std::optional<std::int64_t> FileTime::Parse(std::string_view body) {
  auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
  while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
  // ParseDecimal accepts a leading "-", so negative numbers are turned away here first.
  if (body.empty() || body.front() == '-') return std::nullopt;
  return FieldCheck::ParseDecimal(body);
}

}  // namespace kelvora::protocol
