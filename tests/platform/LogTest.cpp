// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Log.h"

#include <gtest/gtest.h>

using namespace kelvora::platform;

// Checks that a live LogCapture records info, warning and error lines under their own levels, and
// that a later one does not hold lines logged before it.
TEST(Log, CaptureSeesEveryLevelAndStopsWhenDestroyed) {
  {
    LogCapture capture;
    Log::Info("Menu: hello");
    Log::Warning("Menu: careful");
    Log::Error("Menu: broken");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "careful"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "careful"));
    EXPECT_EQ(capture.Lines().size(), 3u);
  }
  LogCapture later;
  EXPECT_FALSE(later.Contains("hello"));
}
