// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/CrashReporter.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `crash` in a child that has installed the reporter; returns the child's wait status.
template <class Crash>
int CrashChild(const std::filesystem::path& folder, Crash crash) {
  pid_t child = fork();
  if (child == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);  // keeps a sanitizer's own report out of the test output
    CrashReporter::Install(folder);
    crash();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace

// abort() raises SIGABRT, which AddressSanitizer leaves alone, so the child ends exactly as it
// would in a plain build: killed by the re-raised signal.
TEST(CrashReporter, CrashLeavesAReportThatTheNextStartFindsOnce) {
  TempFolder dir;
  int status = CrashChild(dir.Path(), [] { abort(); });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  std::string report = ReadAll(dir / CrashReporter::kReportName);
  EXPECT_NE(report.find("signal: 6 (SIGABRT)"), std::string::npos) << report;
  auto trace = report.find("backtrace:\n");
  ASSERT_NE(trace, std::string::npos);
  EXPECT_GT(report.size(), trace + 20) << "no frames in the backtrace";

  LogCapture capture;
  auto found = CrashReporter::Install(dir.Path());
  ASSERT_TRUE(found);
  EXPECT_TRUE(capture.Contains("CrashReporter: found a crash report from the last run: " + found->string()));
  EXPECT_EQ(ReadAll(*found), report);
  EXPECT_FALSE(std::filesystem::exists(dir / CrashReporter::kReportName));

  capture.Clear();
  EXPECT_FALSE(CrashReporter::Install(dir.Path()));
  EXPECT_FALSE(capture.Contains("found a crash report"));
  CrashReporter::Uninstall();
}

// Under AddressSanitizer the SIGSEGV handler that was there before ours is the sanitizer's: it
// gets the signal after the report is written and ends the child with its own exit code instead
// of the signal. Either way the report must be there.
TEST(CrashReporter, SegmentationFaultIsReported) {
  TempFolder dir;
  int status = CrashChild(dir.Path(), [] { raise(SIGSEGV); });
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
  std::string report = ReadAll(dir / CrashReporter::kReportName);
  EXPECT_NE(report.find("(SIGSEGV)"), std::string::npos) << report;
}

TEST(CrashReporter, UninstallPutsThePreviousHandlerBack) {
  TempFolder dir;
  struct sigaction before{};
  sigaction(SIGFPE, nullptr, &before);
  CrashReporter::Install(dir.Path());
  struct sigaction during{};
  sigaction(SIGFPE, nullptr, &during);
  EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
  CrashReporter::Uninstall();
  struct sigaction after{};
  sigaction(SIGFPE, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
}
