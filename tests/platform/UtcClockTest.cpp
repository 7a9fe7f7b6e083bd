// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/UtcClock.h"

#include <ctime>
#include <limits>

#include <gtest/gtest.h>

using namespace kelvora::platform;

// Checks conversion between Unix seconds and file times, which count 100 ns ticks from 1601-01-01,
// and that the clock can be held at a chosen instant. That instant stays set for later calls until
// it is cleared.
TEST(UtcClock, FileTimeConversionsMatchKnownInstants) {
  struct Case {
    std::int64_t unix, file;
  } cases[] = {
      {0, 116444736000000000},                 // 1970-01-01
      {-11644473600, 0},                       // 1601-01-01
      {1700000000, 133444736000000000},        // 2023-11-14 22:13:20
  };
  // Both directions use the same pairs: 1700000000 + 11644473600 = 13344473600 seconds, times
  // 10000000 ticks is 133444736000000000.
  for (const auto& c : cases) {
    EXPECT_EQ(UtcClock::UnixSecondsToFileTime(c.unix), c.file);
    EXPECT_EQ(UtcClock::FileTimeToUnixSeconds(c.file), c.unix);
  }
  // Parts of a second round down, also before 1601.
  EXPECT_EQ(UtcClock::FileTimeToUnixSeconds(116444736000000000 + 9999999), 0);
  // Division that truncates toward zero would give -11644473600 here, one second too late.
  EXPECT_EQ(UtcClock::FileTimeToUnixSeconds(-1), -11644473601);
  // Scaling to ticks would overflow 64 bits, so the result stops at the limit of the range.
  EXPECT_EQ(UtcClock::UnixSecondsToFileTime(std::numeric_limits<std::int64_t>::max()),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(UtcClock::UnixSecondsToFileTime(std::numeric_limits<std::int64_t>::min()),
            std::numeric_limits<std::int64_t>::min());
}

TEST(UtcClock, NowAgreesWithTheSystemClockAndCanBeFixed) {
  std::int64_t before = std::time(nullptr);
  std::int64_t now = UtcClock::NowUnixSeconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::time(nullptr));
  // The clock is read twice, so a second boundary may fall in between; hence the tolerance.
  EXPECT_NEAR(static_cast<double>(UtcClock::FileTimeToUnixSeconds(UtcClock::NowFileTime())),
              static_cast<double>(now), 2.0);
  UtcClock::SetFixedNow(133444736000000000);
  EXPECT_EQ(UtcClock::NowUnixSeconds(), 1700000000);
  // Without this, later tests in the same process would still see the fixed time.
  UtcClock::SetFixedNow(std::nullopt);
  EXPECT_GE(UtcClock::NowUnixSeconds(), before);
}
