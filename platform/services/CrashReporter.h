// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Leaves a report when the game dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL,
// SIGBUS): the signal, the time and a backtrace, written with async-signal-safe calls only to
// "crash-report.txt" in the given folder. The signal is then handed to whatever handled it
// before (the system's default ends the process as usual). The next start's Install reports the
// file once and renames it.
#include <filesystem>
#include <optional>

namespace kelvora::platform {

class CrashReporter {
public:
  static constexpr const char* kReportName = "crash-report.txt";

  /// Call once at start. Logs "CrashReporter: found a crash report from the last run: <path>"
  /// when the last run left one, renames it to crash-report-<UTC time>.txt (so it is reported
  /// once) and returns its new path; then installs the handlers.
  static std::optional<std::filesystem::path> Install(const std::filesystem::path& folder);
  /// Puts back the handlers that were there before Install.
  static void Uninstall();
};

}  // namespace kelvora::platform
