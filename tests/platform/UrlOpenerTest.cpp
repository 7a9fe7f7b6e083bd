// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"

using namespace kelvora::platform;

TEST(UrlOpener, OpensOnlyWebAndMailLinks) {
  UrlOpener::SetRecording(true);
  UrlOpener::ClearOpened();
  const std::string allowed[] = {"https://127.0.0.1:8470/privacy", "HTTP://example.test/a?b=c&d=$(rm -rf ~)",
                                 "mailto:ana@example.test"};
  const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "-x https://a", "https://",
                                 "https://a\nb", "", "xdg-open https://a", "ftp://a"};
  for (const auto& url : allowed) EXPECT_TRUE(UrlOpener::Open(url)) << url;
  for (const auto& url : refused) {
    LogCapture capture;
    EXPECT_FALSE(UrlOpener::Open(url)) << url;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refused")) << url;
  }
  EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>(std::begin(allowed), std::end(allowed)));
  UrlOpener::ClearOpened();
  UrlOpener::SetRecording(false);
}
