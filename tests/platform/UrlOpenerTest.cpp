// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;

// Checks which links UrlOpener accepts and what it does with them in its modes: recording collects
// accepted links in a list, log-only writes them to the log, and with both off a program is
// started. The modes outlast the call that sets them, so each test switches its own off again.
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
  // Comparing the whole list also shows that no refused link was recorded and that accepted ones
  // keep their order and exact spelling, including the upper-case scheme and the shell characters.
  EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>(std::begin(allowed), std::end(allowed)));
  UrlOpener::ClearOpened();
  UrlOpener::SetRecording(false);
}

// A run without a display must never start a browser: with logging on, the opener on PATH is
// not started and the link is in the log instead.
TEST(UrlOpener, LogsInsteadOfOpeningWithoutADisplay) {
  namespace fs = std::filesystem;
  const kelvora::testing::TempFolder dir;
  const fs::path marker = dir / "opened.txt";
  {
    // The stub appends its first argument to the marker file. The inner scope closes the stream,
    // so the script is complete on disk before it can run.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\necho \"$1\" >> '" << marker.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.String() + ":" + oldPath).c_str(), 1);

  UrlOpener::SetLogOnly(true);
  {
    LogCapture capture;
    EXPECT_TRUE(UrlOpener::Open("https://example.test/privacy"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "https://example.test/privacy"));
  }
  UrlOpener::SetLogOnly(false);
  // The same opener does start with a display, so its silence above was the logging's doing.
  ASSERT_TRUE(UrlOpener::Open("https://example.test/store"));
  // The script runs in its own process, so wait up to 500 x 10 ms = 5 s. The size is checked too,
  // since the shell creates the file before echo fills it.
  for (int i = 0; i < 500 && !(fs::exists(marker) && fs::file_size(marker) > 0); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::setenv("PATH", oldPath.c_str(), 1);
  std::ifstream seen(marker);
  std::string lines((std::istreambuf_iterator<char>(seen)), std::istreambuf_iterator<char>());
  // Exactly one line: the link opened in log-only mode must not be there.
  EXPECT_EQ(lines, "https://example.test/store\n");
}
