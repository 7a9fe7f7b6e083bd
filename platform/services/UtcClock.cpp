// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/UtcClock.h"

#include <ctime>

#include <chrono>
#include <limits>

namespace kelvora::platform {

// Reads the current time and converts between Unix seconds and file time. NowUnixSeconds() goes
// through NowFileTime(), so a fixed time set for the process governs both, while CompactStamp()
// reads the system clock directly.
std::string UtcClock::CompactStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
namespace {

std::optional<std::int64_t>& Fixed() {
  static std::optional<std::int64_t> fixed;
  return fixed;
}

// Integer division cuts toward zero, so an inexact negative quotient is lowered by one: -1 /
// 10000000 gives 0, then -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t UtcClock::NowFileTime() {
  if (Fixed()) return *Fixed();
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  auto sinceUnix = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return sinceUnix.count() + kEpochDifferenceSeconds * kTicksPerSecond;
}

std::int64_t UtcClock::NowUnixSeconds() { return FileTimeToUnixSeconds(NowFileTime()); }

std::int64_t UtcClock::UnixSecondsToFileTime(std::int64_t unixSeconds) {
  // The limits are worked out by dividing, so the test itself cannot overflow. The largest
  // accepted value is 910692730085 seconds; beyond it the sum and product below would not fit.
  constexpr std::int64_t maxSeconds = std::numeric_limits<std::int64_t>::max() / kTicksPerSecond - kEpochDifferenceSeconds;
  constexpr std::int64_t minSeconds = std::numeric_limits<std::int64_t>::min() / kTicksPerSecond - kEpochDifferenceSeconds;
  if (unixSeconds > maxSeconds) return std::numeric_limits<std::int64_t>::max();
  if (unixSeconds < minSeconds) return std::numeric_limits<std::int64_t>::min();
  return (unixSeconds + kEpochDifferenceSeconds) * kTicksPerSecond;
}

std::int64_t UtcClock::FileTimeToUnixSeconds(std::int64_t fileTime) {
  // Rounding down matters for file times before 1601: -1 gives -11644473601, not -11644473600.
  return FloorDiv(fileTime, kTicksPerSecond) - kEpochDifferenceSeconds;
}

void UtcClock::SetFixedNow(std::optional<std::int64_t> fileTime) { Fixed() = fileTime; }

}  // namespace kelvora::platform
